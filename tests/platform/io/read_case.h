#pragma once
// One table row for JsonReader tests: a document, a read of it, and what the
// read stored (as text) or "error: <what>" when it threw.

#include <functional>
#include <ostream>
#include <string>

#include "platform/io/json_error.h"
#include "platform/io/json_parse.h"
#include "platform/io/json_reader.h"

namespace read_case {

using Read = std::function<std::string(const platform::JsonReader&)>;

inline std::string ReadText(const std::string& text, const Read& read) {
    const platform::JsonValue doc = platform::json::Parse(text, "");
    try {
        return read(platform::JsonReader(doc, "f.json"));
    } catch (const platform::JsonError& e) {
        return std::string("error: ") + e.what();
    }
}

struct ReadCase {
    const char* name;
    std::string text;
    Read read;
    std::string expected;
};

inline void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

}  // namespace read_case
