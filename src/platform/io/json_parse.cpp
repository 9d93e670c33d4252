#include "platform/io/json_parse.h"

#include "platform/io/read_whole_file.h"

namespace platform::json {

JsonValue Parse(std::string_view text, const std::string& file) {
    try {
        return JsonValue::parse(text);
    } catch (const JsonValue::exception& e) {
        // Syntax errors, and numbers past the double range (out_of_range.406),
        // alike. Drop the library's "[json.exception.parse_error.101] " tag.
        std::string problem = e.what();
        if (const std::size_t tagEnd = problem.find("] ");
            !problem.empty() && problem[0] == '[' && tagEnd != std::string::npos)
            problem.erase(0, tagEnd + 2);
        throw JsonError(file, "", problem);
    }
}

JsonValue LoadFile(const std::filesystem::path& path) {
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    if (!text) throw JsonError("", "", error);
    return Parse(*text, path.string());
}

}  // namespace platform::json
