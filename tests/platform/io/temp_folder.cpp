/*
 * Gives a test its own scratch folder under the system temp directory, plus helpers that write and
 * read whole files. The constructor builds a unique path and creates it empty; the destructor
 * widens permissions and then deletes the tree, dropping errors from those two steps instead of
 * throwing.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace test_io {

TempFolder::TempFolder() {
    static int counter = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "test";
    // Parameterised tests have slashes in their names, as in "Sizes/Capsule", which would
    // otherwise turn into nested folders.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    // The process id keeps parallel test runs apart; the counter separates several folders made in
    // one process.
    _path = std::filesystem::temp_directory_path() /
            ("zuva-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
    // Process ids get reused, so an earlier run may have left a folder of this very name.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Tests may leave read-only folders behind; make them removable first.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_path, ec)) {
        if (entry.is_directory(ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(_path, ec);
}

std::set<std::string> TempFolder::Entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_path))
        names.insert(entry.path().filename());
    return names;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace test_io
