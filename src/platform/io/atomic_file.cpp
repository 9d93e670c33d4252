/*
 * Replaces a file's content through a synced temporary file and a rename, and clears leftovers of
 * killed writers. Write runs strictly in sequence: create the temporary file, fill it, sync it,
 * close it, rename it, then sync the folder, and it stops at the first failing step. Up to the
 * rename a failure also deletes the temporary file. RemoveStaleTemporaries parses the names
 * CreateTemp builds, so both rest on TempPrefix and must agree on the format. The two also share
 * g_writesInFlight, which tells the cleanup whether this process's own temporary files may still
 * be in use.
 */
#include "platform/io/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include "platform/io/read_whole_file.h"

namespace platform {
namespace {

// Empty unless an AtomicWriteFault is alive.
std::optional<AtomicWriteStep> g_fault;
// One counter serves all threads and targets. It restarts at 0 in each process, so a leftover from
// an earlier process with the same id can still collide; CreateTemp then tries the next number.
std::atomic<std::uint64_t> g_tempCounter{0};
// Writes under way in this process; their temporary files are not stale.
std::atomic<int> g_writesInFlight{0};

struct InFlight {
    InFlight() { g_writesInFlight.fetch_add(1); }
    ~InFlight() { g_writesInFlight.fetch_sub(1); }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
};

// For "/data/save.json" this gives ".save.json.tmp-". Changing it would hide temporary files left
// by earlier builds from the cleanup.
std::string TempPrefix(const std::filesystem::path& target) {
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "." + string.
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".tmp-";
    return prefix;
}

// Besides empty text this refuses signs and further dashes, so a name such as "12-3-4" does not
// parse as a temporary file.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when name is "<prefix><pid>-<counter>", else 0.
pid_t TempOwner(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    // With prefix ".save.json.tmp-", the name ".save.json.tmp-4120-7" has "4120-7" left here: the
    // dash is at 4 and the owner is 4120. "4120-7.bak" gives 0, because the part after the dash is
    // not all digits.
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) ||
        !AllDigits(name.substr(dash + 1)))
        return 0;
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
    // A number too large for pid_t makes from_chars report an error, which also counts as no
    // owner.
    return ec == std::errc() && end == name.data() + dash ? pid : 0;
}

// Signal 0 delivers nothing and only checks that the process can be signalled. The pid must be
// positive, since kill treats 0 and negative values as process groups; RemoveStaleTemporaries
// filters those out first.
bool ProcessAlive(pid_t pid) {
    // EPERM: it exists but belongs to someone else.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// True when a test asked step to fail; errno then reads as a disk error.
bool Injected(AtomicWriteStep step) {
    // An empty g_fault compares unequal to every step, so without a fault errno stays untouched.
    if (g_fault != step) return false;
    errno = EIO;
    return true;
}

// Always returns false, so callers can return its result directly. The error number comes in as a
// value because building the message may change errno.
bool Report(const std::filesystem::path& path, AtomicWriteStep step, int err, std::string* error,
            AtomicWriteStep* failedStep) {
    if (failedStep) *failedStep = step;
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
    // The temporary file must share the target's folder, because rename cannot move a file across
    // file systems. For a bare file name the folder is empty and the path stays relative to the
    // working directory.
    const std::filesystem::path folder = target.parent_path();
    std::string stem = TempPrefix(target);
    stem += std::to_string(::getpid());
    stem += '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder / (stem + std::to_string(g_tempCounter.fetch_add(1)));
        if (Injected(AtomicWriteStep::CreateTemp)) return -1;
        // O_EXCL makes open fail on an existing name instead of reusing another writer's file.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another try; other errors go straight back with errno set.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // After 100 taken names errno is still EEXIST, and Write reports that.
    return -1;
}

// Loops because write may accept fewer bytes than asked. Empty content makes no call and succeeds.
bool WriteAll(int fd, std::string_view content) {
    std::size_t written = 0;
    const bool failHalfway = g_fault == AtomicWriteStep::Write;
    // With the fault set, 11 bytes of content give a limit of 5; those are really written before
    // the final line reports failure.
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
    // close may overwrite errno, and the caller reports the reason fsync failed.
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
                       std::string* error, AtomicWriteStep* failedStep) {
    // Renaming over a FIFO or a device would replace what someone put there.
    struct stat info {};
    // lstat examines a link itself, so symbolic links skip the refusal. A target that does not
    // exist fails lstat and goes on to be created.
    if (::lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        if (const std::optional<std::string> kind = NonRegularFileKind(path)) {
            if (error)
                *error =
                    "cannot replace '" + path.string() + "': is not a regular file (" + *kind + ")";
            if (failedStep) *failedStep = AtomicWriteStep::CreateTemp;
            return false;
        }
    }
    // Must come before CreateTemp: a cleanup on another thread that finds our file then sees a
    // nonzero count. It lasts until Write returns, past the unlink in abandon.
    const InFlight inFlight;
    std::filesystem::path tempPath;
    const int fd = CreateTemp(path, tempPath);
    if (fd < 0) return Report(path, AtomicWriteStep::CreateTemp, errno, error, failedStep);

    // Before the rename any failure can be undone: drop the temporary file.
    const auto abandon = [&](AtomicWriteStep step, bool closeFile) {
        // Saved first, as close and unlink can both change errno.
        const int err = errno;
        if (closeFile) ::close(fd);
        ::unlink(tempPath.c_str());
        return Report(path, step, err, error, failedStep);
    };
    if (!WriteAll(fd, content)) return abandon(AtomicWriteStep::Write, true);
    // The data must reach the disk before the rename, or a power cut could leave the target's name
    // on incomplete content.
    if (Injected(AtomicWriteStep::SyncFile) || ::fsync(fd) != 0)
        return abandon(AtomicWriteStep::SyncFile, true);
    // The injected failure comes before the real close, so the descriptor is still open and
    // abandon has to close it.
    if (Injected(AtomicWriteStep::CloseFile)) return abandon(AtomicWriteStep::CloseFile, true);
    // Linux releases the descriptor even when close reports an error.
    if (::close(fd) != 0) return abandon(AtomicWriteStep::CloseFile, false);
    if (Injected(AtomicWriteStep::Rename) || ::rename(tempPath.c_str(), path.c_str()) != 0)
        return abandon(AtomicWriteStep::Rename, false);

    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // The temporary name is gone after the rename, so there is nothing to abandon, only a failure
    // to report.
    if (!SyncFolder(folder))
        return Report(path, AtomicWriteStep::SyncFolder, errno, error, failedStep);
    return true;
}

std::vector<std::string> AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& path) {
    std::vector<std::string> removed;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string prefix = TempPrefix(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return removed;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = TempOwner(name, prefix);
        // Covers names that are not ours as well as an owner of 0.
        if (owner <= 0) continue;
        // A live writer may be about to rename its file; our own are stale
        // only while this process writes nothing.
        if (owner == self ? g_writesInFlight.load() > 0 : ProcessAlive(owner)) continue;
        const std::filesystem::path file = folder / name;
        struct stat info {};
        // lstat keeps a link or folder that merely bears a matching name from being removed.
        if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A file that cannot be removed is left out of the result and does not stop the loop.
        if (::unlink(file.c_str()) == 0) removed.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order.
    std::sort(removed.begin(), removed.end());
    return removed;
}

AtomicWriteFault::AtomicWriteFault(AtomicWriteStep step) {
    assert(!g_fault && "one AtomicWriteFault at a time");
    g_fault = step;
}

AtomicWriteFault::~AtomicWriteFault() { g_fault.reset(); }

}  // namespace platform
