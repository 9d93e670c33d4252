/*
 * Opens the path, checks the type on the open descriptor and then reads until end of file, so the
 * check and the content concern the same file even if the path is replaced meanwhile. Failures
 * pass through Fail, which fills the ReadError and yields the empty result to return. The overload
 * taking a string wraps the other and passes on only the message.
 */
#include "platform/io/read_whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {
namespace {

std::string KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a file";
}

std::optional<std::string> Fail(const std::filesystem::path& path, ReadFailure failure,
                                const std::string& reason, ReadError& error) {
    error.failure = failure;
    error.message = "cannot read '" + path.string() + "': " + reason;
    return std::nullopt;
}

std::optional<std::string> FailErrno(const std::filesystem::path& path, int err, ReadError& error) {
    // ENOTDIR means a parent in the path is not a folder, as in "a/b" where a is a file, so
    // nothing can exist there and it counts as missing.
    const ReadFailure failure =
        err == ENOENT || err == ENOTDIR ? ReadFailure::Missing : ReadFailure::Unreadable;
    return Fail(path, failure, std::generic_category().message(err), error);
}

std::optional<std::string> FailNotRegular(const std::filesystem::path& path,
                                          const std::string& kind, ReadError& error) {
    return Fail(path, ReadFailure::NotRegular, "is not a regular file (" + kind + ")", error);
}

}  // namespace

std::optional<std::string> NonRegularFileKind(const std::filesystem::path& path) {
    struct stat info {};
    // A failing stat, whatever its cause, also gives nullopt, so that result does not prove a
    // regular file.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
    return KindName(info.st_mode);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
    ReadError failure;
    std::optional<std::string> content = ReadWholeFile(path, failure);
    if (!content && error) *error = failure.message;
    return content;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, ReadError& error) {
    // Cleared first because callers such as Preferences::Load test failure even after a successful
    // read; a reused ReadError must not carry an old one.
    error = {};
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since the stat in NonRegularFileKind may overwrite errno.
        const int err = errno;
        // A socket cannot be opened at all (ENXIO); name it for what it is.
        if (err != ENOENT) {
            if (const std::optional<std::string> kind = NonRegularFileKind(path))
                return FailNotRegular(path, *kind, error);
        }
        return FailErrno(path, err, error);
    }

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        return FailErrno(path, err, error);
    }
    // A folder or FIFO can be opened read-only without error, so it is caught here rather than at
    // open.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return FailNotRegular(path, KindName(info.st_mode), error);
    }
    std::string content;
    // The size is only a hint for the allocation. The loop decides the length, so a file that
    // grows or reports size 0 is still read to its end.
    if (info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size));

    char buffer[16384] = {};
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            // A signal interrupted the call before it read anything, so repeating it loses no
            // bytes.
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return FailErrno(path, err, error);
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    // An empty file gives an empty string, which is a success and distinct from nullopt.
    return content;
}

}  // namespace platform
