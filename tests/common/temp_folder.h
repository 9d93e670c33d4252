#pragma once
// TempFolder: a fresh, empty folder under the system's temporary folder,
// removed with everything in it (read-only folders too) when it goes. Each
// one has a name of its own, so tests running side by side never share one.

#include <filesystem>
#include <set>
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

    // Names of the entries directly inside the folder.
    std::set<std::string> Entries() const;

private:
    std::filesystem::path _path;
};

// Whole files as bytes; a file that cannot be read reads as empty.
std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);
