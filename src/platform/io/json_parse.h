#pragma once
// Parsing JSON text. Both calls throw JsonError naming the file, so a loader
// catches one exception type for a bad file and a bad field alike. Parsing
// does not depend on the process locale.
//
// Arrays and objects may nest kMaxJsonDepth deep; deeper text is refused as
// malformed while it is read. The tree's copy and comparison recurse, so a
// file nested a hundred thousand deep would otherwise overflow the stack.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/json_error.h"
#include "platform/io/json_value.h"

namespace platform::json {

// Our deepest file nests 6; a file past 64 is damaged or hostile, and 64
// levels cost the recursive tree operations only a few kilobytes of stack.
inline constexpr int kMaxJsonDepth = 64;

// Sees each array element as soon as it is complete and may drop it, so that
// an array of a million repeated entries never sits in memory whole. Arrays
// are announced as they open and close; Keep is about the innermost open one.
class ElementFilter {
public:
    virtual ~ElementFilter() = default;
    // key: the member the array is the value of; empty inside an array or at the root.
    virtual void ArrayBegins(std::string_view key) = 0;
    virtual void ArrayEnds() = 0;
    // False drops element from its array.
    virtual bool Keep(const JsonValue& element) = 0;
};

// file only names the source in the error; it is not opened. filter, when
// given, is used during this call only.
JsonValue Parse(std::string_view text, const std::string& file, ElementFilter* filter = nullptr);

// Reads and parses path; the error names the file as path.string().
JsonValue LoadFile(const std::filesystem::path& path);

// The .json files of a folder, in name order, so a folder always loads the
// same way. A folder that cannot be listed throws JsonError "FOLDER: cannot
// read the <what>: reason".
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder,
                                               std::string_view what);

}  // namespace platform::json
