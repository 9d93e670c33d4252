#include "platform/io/json_parse.h"

#include <algorithm>

#include <type_traits>
#include <vector>

#include "platform/io/read_whole_file.h"

namespace platform::json {
namespace {

// Drops the library's "[json.exception.parse_error.101] " tag.
std::string Untagged(std::string problem) {
    if (const std::size_t tagEnd = problem.find("] ");
        !problem.empty() && problem[0] == '[' && tagEnd != std::string::npos)
        problem.erase(0, tagEnd + 2);
    return problem;
}

// Builds the tree from the parser's events, as the library's own builder
// does, but refuses nesting past the limit and hands finished array
// elements to the filter. (The library's filtering parser searches the
// whole parent array after every element: quadratic on long arrays.)
class TreeBuilder {
public:
    TreeBuilder(JsonValue& root, const std::string& file, ElementFilter* filter)
        : _root(root), _file(file), _filter(filter) {}

    bool null() { return AddValue(JsonValue()); }
    bool boolean(bool value) { return AddValue(JsonValue(value)); }
    bool number_integer(JsonValue::number_integer_t value) { return AddValue(JsonValue(value)); }
    bool number_unsigned(JsonValue::number_unsigned_t value) { return AddValue(JsonValue(value)); }
    bool number_float(JsonValue::number_float_t value, const std::string& /*text*/) {
        return AddValue(JsonValue(value));
    }
    bool string(std::string& value) { return AddValue(JsonValue(std::move(value))); }
    bool binary(JsonValue::binary_t& value) {
        return AddValue(JsonValue::binary(std::move(value)));
    }

    bool key(std::string& value) {
        _key = std::move(value);
        return true;
    }

    bool start_object(std::size_t /*elements*/) { return Open(JsonValue::object()); }
    bool end_object() { return Close(); }

    bool start_array(std::size_t /*elements*/) {
        if (_filter) _filter->ArrayBegins(InObject() ? std::string_view(_key) : std::string_view());
        return Open(JsonValue::array());
    }
    bool end_array() {
        if (_filter) _filter->ArrayEnds();
        return Close();
    }

    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/,
                     const Exception& error) {
        // A number past the double range is a value in its place, so the
        // error can name its field as the reader would; a syntax error says
        // its line and column itself.
        if constexpr (std::is_same_v<Exception, JsonValue::out_of_range>)
            throw JsonError(_file, PathOfNextValue(), Untagged(error.what()));
        throw JsonError(_file, "", Untagged(error.what()));
    }

private:
    bool InObject() const { return !_open.empty() && _open.back()->is_object(); }
    bool InArray() const { return !_open.empty() && _open.back()->is_array(); }

    // The reader's form of the path of the value being read: a.b[3].c.
    std::string PathOfNextValue() const {
        std::string path;
        for (std::size_t i = 0; i <= _open.size(); ++i) {
            if (i == 0) continue;  // the root has no name
            const JsonValue& parent = *_open[i - 1];
            if (parent.is_array()) {
                path += "[" + std::to_string(_elementsSeen[i - 1]) + "]";
            } else {
                const std::string& key = i < _open.size() ? _keys[i] : _key;
                path += path.empty() ? key : "." + key;
            }
        }
        return path;
    }

    // Where the next value goes: the root, the end of the open array, or
    // the open object's member under the last key.
    JsonValue& Slot() {
        if (_open.empty()) return _root;
        JsonValue& parent = *_open.back();
        if (parent.is_array()) return parent.emplace_back();
        return parent[_key];
    }

    bool AddValue(JsonValue value) {
        if (InArray()) ++_elementsSeen.back();
        if (InArray() && _filter && !_filter->Keep(value)) return true;
        Slot() = std::move(value);
        return true;
    }

    bool Open(JsonValue empty) {
        if (static_cast<int>(_open.size()) >= kMaxJsonDepth) {
            throw JsonError(
                _file, "",
                "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        _keys.push_back(InObject() ? _key : std::string());
        JsonValue& slot = Slot();
        slot = std::move(empty);
        // Stays valid: its parent gets no new member while it is open.
        _open.push_back(&slot);
        _elementsSeen.push_back(0);
        return true;
    }

    bool Close() {
        _open.pop_back();
        _keys.pop_back();
        _elementsSeen.pop_back();
        if (InArray()) ++_elementsSeen.back();
        if (InArray() && _filter && !_filter->Keep(_open.back()->back()))
            _open.back()->get_ref<JsonValue::array_t&>().pop_back();
        return true;
    }

    JsonValue& _root;
    const std::string& _file;
    ElementFilter* _filter = nullptr;
    std::string _key;
    std::vector<JsonValue*> _open;
    // Per open container: the key it sits under in its parent object, and
    // how many elements it has had (dropped ones too), for error paths.
    std::vector<std::string> _keys;
    std::vector<std::size_t> _elementsSeen;
};

}  // namespace

JsonValue Parse(std::string_view text, const std::string& file, ElementFilter* filter) {
    JsonValue root;
    TreeBuilder builder(root, file, filter);
    try {
        JsonValue::sax_parse(text.begin(), text.end(), &builder);
    } catch (const JsonValue::exception& e) {
        // Syntax errors and numbers past the double range (out_of_range.406)
        // come through parse_error; this is for anything else the library throws.
        throw JsonError(file, "", Untagged(e.what()));
    }
    return root;
}

JsonValue LoadFile(const std::filesystem::path& path) {
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    if (!text) throw JsonError("", "", error);
    return Parse(*text, path.string());
}

std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder,
                                               std::string_view what) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (it->path().extension() == ".json" && it->is_regular_file(typeError))
            files.push_back(it->path());
    }
    if (error)
        throw JsonError(folder.string(), "",
                        "cannot read the " + std::string(what) + ": " + error.message());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace platform::json
