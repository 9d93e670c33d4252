/*
 * Creates a uniquely named folder for a test and clears it away afterwards, with helpers that read
 * and write whole files. The folder exists from constructor to destructor, so paths built from it
 * must not be used after the object is gone.
 */
#include "common/temp_folder.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

TempFolder::TempFolder() {
    std::random_device device;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory fails on a name already taken, so no two folders are one.
    for (;;) {
        _path = base / ("zuva-test-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
        // False means a folder of that name exists, and the loop draws another number; an error
        // such as a missing permission throws instead of looping.
        if (std::filesystem::create_directory(_path)) break;
    }
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Tests may leave read-only folders behind; make them removable first.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    // A folder is visited before the iterator descends into it, so its permissions are restored
    // before its contents are listed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_path, ec)) {
        if (entry.is_directory(ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(_path, ec);
}

// Does not descend into subfolders. The set makes the result independent of the order in which the
// system lists entries.
std::set<std::string> TempFolder::Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_path))
        names.insert(entry.path().filename());
    return names;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    // The stream closes on return, so the text can be read back straight after the call.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}
