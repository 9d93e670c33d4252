#include "platform/io/json_parse.h"

#include <vector>

#include "platform/io/read_whole_file.h"

namespace platform::json {
namespace {

using Event = JsonValue::parse_event_t;

// Follows the parser through the text: refuses nesting past the limit and
// hands finished array elements to the filter.
class Guard {
public:
    Guard(const std::string& file, ElementFilter* filter) : _file(file), _filter(filter) {}

    bool operator()(int /*depth*/, Event event, JsonValue& parsed) {
        switch (event) {
            case Event::key: _key = parsed.get_ref<const std::string&>(); return true;
            case Event::object_start:
            case Event::array_start: return Open(event == Event::array_start);
            case Event::object_end:
            case Event::array_end: return Close(parsed);
            case Event::value: return KeepElement(parsed);
        }
        return true;
    }

private:
    bool Open(bool isArray) {
        if (static_cast<int>(_open.size()) >= kMaxJsonDepth) {
            throw JsonError(
                _file, "",
                "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        if (isArray && _filter) _filter->ArrayBegins(InObject() ? _key : std::string_view());
        _open.push_back(isArray);
        return true;
    }

    bool Close(const JsonValue& parsed) {
        const bool wasArray = !_open.empty() && _open.back();
        if (!_open.empty()) _open.pop_back();
        if (wasArray && _filter) _filter->ArrayEnds();
        return KeepElement(parsed);
    }

    // Only elements of arrays are offered; members of objects always stay.
    bool KeepElement(const JsonValue& parsed) {
        if (!_filter || _open.empty() || !_open.back()) return true;
        return _filter->Keep(parsed);
    }

    bool InObject() const { return !_open.empty() && !_open.back(); }

    const std::string& _file;
    ElementFilter* _filter = nullptr;
    std::string _key;
    // One entry per open container: true for an array.
    std::vector<bool> _open;
};

}  // namespace

JsonValue Parse(std::string_view text, const std::string& file, ElementFilter* filter) {
    try {
        return JsonValue::parse(text.begin(), text.end(), Guard(file, filter));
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
