#include "platform/io/keep_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace platform {
namespace {

// So many copies means something keeps failing; stop looking.
constexpr int kMaxNumbered = 1000;

// rename that fails with EEXIST instead of replacing an existing to.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: check, then rename.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

KeptAside KeepAside(const std::filesystem::path& file, std::string_view suffix) {
    KeptAside result;
    for (int number = 0; number <= kMaxNumbered; ++number) {
        std::filesystem::path aside = file;
        aside += suffix;
        if (number > 0) aside += "." + std::to_string(number);
        if (RenameNoReplace(file, aside) == 0) {
            result.path = aside;
            return result;
        }
        if (errno != EEXIST) {
            result.error = "cannot move '" + file.string() + "' to '" + aside.string() +
                           "': " + std::generic_category().message(errno);
            return result;
        }
    }
    result.error = "cannot move '" + file.string() + "' aside: " + std::to_string(kMaxNumbered) +
                   " earlier copies are in the way";
    return result;
}

}  // namespace platform
