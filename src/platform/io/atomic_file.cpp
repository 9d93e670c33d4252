#include "platform/io/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>

namespace platform {
namespace {

std::optional<AtomicWriteStep> g_fault;
std::atomic<std::uint64_t> g_tempCounter{0};

// True when a test asked step to fail; errno then reads as a disk error.
bool Injected(AtomicWriteStep step) {
    if (g_fault != step) return false;
    errno = EIO;
    return true;
}

bool Report(const std::filesystem::path& path, AtomicWriteStep step, int err, std::string* error) {
    if (error) {
        *error = "cannot replace '" + path.string() +
                 "': " + std::string(AtomicWriteStepName(step)) +
                 " failed: " + std::generic_category().message(err);
    }
    return false;
}

// Opens a new temporary file beside target. The name carries the process id
// and a counter so that two writers never share one.
int CreateTemp(const std::filesystem::path& target, std::filesystem::path& tempPath) {
    const std::filesystem::path folder = target.parent_path();
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "." + string.
    std::string stem = ".";
    stem += target.filename().string();
    stem += ".tmp-";
    stem += std::to_string(::getpid());
    stem += '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder / (stem + std::to_string(g_tempCounter.fetch_add(1)));
        if (Injected(AtomicWriteStep::CreateTemp)) return -1;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view content) {
    std::size_t written = 0;
    const bool failHalfway = g_fault == AtomicWriteStep::Write;
    const std::size_t limit = failHalfway ? content.size() / 2 : content.size();
    while (written < limit) {
        const ssize_t count = ::write(fd, content.data() + written, limit - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return !Injected(AtomicWriteStep::Write);
}

bool SyncFolder(const std::filesystem::path& folder) {
    if (Injected(AtomicWriteStep::SyncFolder)) return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return synced;
}

}  // namespace

std::string_view AtomicWriteStepName(AtomicWriteStep step) {
    switch (step) {
        case AtomicWriteStep::CreateTemp: return "create temporary file";
        case AtomicWriteStep::Write: return "write";
        case AtomicWriteStep::SyncFile: return "sync file";
        case AtomicWriteStep::CloseFile: return "close file";
        case AtomicWriteStep::Rename: return "rename";
        case AtomicWriteStep::SyncFolder: return "sync folder";
    }
    return "unknown step";
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view content,
                       std::string* error) {
    std::filesystem::path tempPath;
    const int fd = CreateTemp(path, tempPath);
    if (fd < 0) return Report(path, AtomicWriteStep::CreateTemp, errno, error);

    // Before the rename any failure can be undone: drop the temporary file.
    const auto abandon = [&](AtomicWriteStep step, bool closeFile) {
        const int err = errno;
        if (closeFile) ::close(fd);
        ::unlink(tempPath.c_str());
        return Report(path, step, err, error);
    };
    if (!WriteAll(fd, content)) return abandon(AtomicWriteStep::Write, true);
    if (Injected(AtomicWriteStep::SyncFile) || ::fsync(fd) != 0)
        return abandon(AtomicWriteStep::SyncFile, true);
    if (Injected(AtomicWriteStep::CloseFile)) return abandon(AtomicWriteStep::CloseFile, true);
    // Linux releases the descriptor even when close reports an error.
    if (::close(fd) != 0) return abandon(AtomicWriteStep::CloseFile, false);
    if (Injected(AtomicWriteStep::Rename) || ::rename(tempPath.c_str(), path.c_str()) != 0)
        return abandon(AtomicWriteStep::Rename, false);

    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!SyncFolder(folder)) return Report(path, AtomicWriteStep::SyncFolder, errno, error);
    return true;
}

AtomicWriteFault::AtomicWriteFault(AtomicWriteStep step) {
    assert(!g_fault && "one AtomicWriteFault at a time");
    g_fault = step;
}

AtomicWriteFault::~AtomicWriteFault() { g_fault.reset(); }

}  // namespace platform
