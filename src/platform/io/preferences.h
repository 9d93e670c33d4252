#pragma once
// Preferences: small settings (volume, language, tutorial seen) as int,
// float or string values under string keys, kept in one JSON file in the
// data folder. Every change is written at once, atomically, so a crash loses
// nothing and never leaves a half-written file.
//
// A file that cannot be read or parsed is logged as an error, kept beside as
// "<name>.corrupt" (or the next free "<name>.corrupt.N") for a human to look
// at, and the store starts empty. Something other than a regular file in the
// file's place (a folder, a FIFO) is logged and left alone; the store starts
// empty and its writes fail. A write that fails is logged; the value stays in
// memory and the next change tries again. Temporary files that a killed
// write left behind are removed when the store opens. Reading a key as
// another type than it was set with returns the default. Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// What opening the store found, so a caller can tell a first start (no file)
// from a file that was lost to damage.
enum class PreferencesSource {
    NoFile = 0,
    Loaded = 1,
    // Could not be read or parsed; kept aside.
    Corrupt = 2,
    // Not a regular file; left alone.
    NotRegular = 3,
};

class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.json";

    // Loads folder/preferences.json if it exists. The folder must exist (see
    // DataFolder); nothing is written until the first change.
    explicit Preferences(const std::filesystem::path& folder);

    bool HasKey(std::string_view key) const;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& FilePath() const { return _filePath; }
    PreferencesSource Source() const { return _source; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void KeepCorruptFile(const std::string& reason);
    void Set(std::string_view key, Value value);
    void Save();

    template <typename T>
    T Get(std::string_view key, T defaultValue) const {
        const auto found = _values.find(key);
        if (found == _values.end()) return defaultValue;
        const T* value = std::get_if<T>(&found->second);
        return value ? *value : defaultValue;
    }

    std::filesystem::path _filePath;
    std::map<std::string, Value, std::less<>> _values;
    PreferencesSource _source = PreferencesSource::NoFile;
    bool _hasUnsavedChanges = false;
};

}  // namespace platform
