/*
 * Keeps the settings in a sorted map that is filled from disk once, in the constructor, and is the
 * truth from then on. Setters and deletes change the map first and then rewrite the whole file
 * from it; getters read only the map. Load settles how the store was opened and records it in
 * _source, turning to KeepCorruptFile when the content is unusable. _hasUnsavedChanges links one
 * save to the next: a failed write sets it, and while it is set the shortcuts that skip needless
 * writes are off.
 */
#include "platform/io/preferences.h"

#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/json_parse.h"
#include "platform/io/json_write.h"
#include "platform/io/keep_aside.h"
#include "platform/io/read_whole_file.h"
#include "platform/log/log.h"

namespace platform {
namespace {

// Ints are written as JSON integers and floats always with a '.' or an
// exponent, so the number's form tells which of the two a value was.
bool ToValue(const JsonValue& json, std::variant<int, float, std::string>& out) {
    if (json.is_string()) {
        out = json.get<std::string>();
        return true;
    }
    // True for signed and unsigned storage alike, so the range is checked in the stored type.
    // 18446744073709551615 read as int64 would become -1 and pass; read as uint64 it exceeds
    // 2147483647 and is refused.
    if (json.is_number_integer()) {
        const bool fits = json.is_number_unsigned()
                              ? json.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                              : json.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    json.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return false;
        out = static_cast<int>(json.get<std::int64_t>());
        return true;
    }
    if (json.is_number_float()) {
        const auto f = static_cast<float>(json.get<double>());
        // A double beyond float's range, such as 1e39, narrows to infinity and is refused rather
        // than stored.
        if (std::isinf(f)) return false;
        out = f;
        return true;
    }
    return false;
}

}  // namespace

Preferences::Preferences(const std::filesystem::path& folder) : _filePath(folder / kFileName) {
    Load();
}

void Preferences::Load() {
    const std::vector<std::string> stale = AtomicFile::RemoveStaleTemporaries(_filePath);
    if (!stale.empty()) {
        Log::Info("Removed {0} temporary file(s) left by an interrupted write of '{1}'",
                  stale.size(), _filePath.string());
    }

    ReadError error;
    const std::optional<std::string> text = ReadWholeFile(_filePath, error);
    // Missing and NotRegular also leave text empty, so both must be handled before the test of
    // text below; otherwise a folder in the file's place would be moved aside as corrupt.
    if (error.failure == ReadFailure::Missing) return;  // first run
    if (error.failure == ReadFailure::NotRegular) {
        _source = PreferencesSource::NotRegular;
        // The kind is looked up afresh here, so it can be absent if the path changed since the
        // read; "gone" stands in for it.
        Log::Error(
            "Preferences '{0}' is not a regular file ({1}); it is left alone and the store "
            "starts empty",
            _filePath.string(), NonRegularFileKind(_filePath).value_or("gone"));
        return;
    }
    if (!text) {
        KeepCorruptFile(error.message);
        return;
    }
    JsonValue root;
    try {
        root = json::Parse(*text, _filePath.string());
    } catch (const JsonError& e) {
        KeepCorruptFile(e.Problem());
        return;
    }
    // Valid JSON of another shape, such as [1, 2], has no keys to load and is treated like damage.
    if (!root.is_object()) {
        KeepCorruptFile(std::string("expected an object, got ") + root.type_name());
        return;
    }
    // Stays Loaded even when single entries are refused below. Those never enter _values, so the
    // next Save leaves them out of the file.
    _source = PreferencesSource::Loaded;
    for (const auto& [key, json] : root.items()) {
        Value value;
        if (ToValue(json, value)) {
            _values.insert_or_assign(key, std::move(value));
        } else {
            Log::Warning(
                "Preferences '{0}': key '{1}' holds {2}, not an int, float or string; ignored",
                _filePath.string(), key, json::Dump(json));
        }
    }
}

void Preferences::KeepCorruptFile(const std::string& reason) {
    // Set before the move, so the source is Corrupt whether or not the move succeeds. No entry has
    // been loaded at this point, which is why the store starts empty.
    _source = PreferencesSource::Corrupt;
    const KeptAside kept = KeepAside(_filePath, ".corrupt");
    if (!kept.Ok()) {
        Log::Error(
            "Preferences '{0}' cannot be read ({1}) nor kept aside ({2}); starting empty, "
            "the next change overwrites it",
            _filePath.string(), reason, kept.error);
        return;
    }
    Log::Error("Preferences '{0}' cannot be read ({1}); starting empty, the file is kept as '{2}'",
               _filePath.string(), reason, kept.path.string());
}

bool Preferences::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    return Get<int>(key, defaultValue);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    return Get<float>(key, defaultValue);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return Get<std::string>(key, std::string(defaultValue));
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }

void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void Preferences::Set(std::string_view key, Value value) {
    const auto found = _values.find(key);
    // Settings screens set the same value over and over; skip those writes.
    if (found != _values.end() && found->second == value && !_hasUnsavedChanges) return;
    if (found != _values.end()) {
        found->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
    Save();
}

void Preferences::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    // Deleting an absent key still saves while an earlier write is outstanding, which makes it a
    // retry.
    if (found == _values.end() && !_hasUnsavedChanges) return;
    if (found != _values.end()) _values.erase(found);
    Save();
}

void Preferences::DeleteAll() {
    // The file is not removed but rewritten as {}, so the next start finds it Loaded, not NoFile.
    _values.clear();
    Save();
}

void Preferences::Save() {
    // Must be an explicit object: a default JsonValue is null, and an empty map would then be
    // written as null, which Load rejects as corrupt.
    JsonValue root = JsonValue::object();
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value)) {
            root[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // Number keeps the text short: 0.1f is written as 0.1, not as the longer decimal of
            // its exact value, and narrows back to the same float in ToValue.
            root[key] = json::Number(*f);
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    std::string error;
    _hasUnsavedChanges = !AtomicFile::Write(_filePath, json::Dump(root), &error);
    if (_hasUnsavedChanges) Log::Error("Preferences not saved: {0}", error);
}

}  // namespace platform
