#pragma once
// TempFolder: a fresh folder per test, removed with everything in it when
// the test ends.

#include <filesystem>
#include <set>
#include <string>

namespace test_io {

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

void WriteText(const std::filesystem::path& path, const std::string& text);
std::string ReadText(const std::filesystem::path& path);

}  // namespace test_io
