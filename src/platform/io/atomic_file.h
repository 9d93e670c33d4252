#pragma once
// AtomicFile: replaces a file so that after a crash or power cut it holds
// either the old content or the new, never a mix. The content goes to a
// temporary file beside the target, is synced, renamed over the target, and
// the folder is synced so the rename itself is durable.
//
// On a failure before the rename the temporary file is removed and the old
// file is untouched. If only the final folder sync fails, the new content is
// already in place but may not survive a power cut; that is reported as a
// failure too. An existing target that is not a regular file (a folder, a
// FIFO, a device; a symbolic link is replaced as a file is) is refused
// untouched. Nothing is thrown and nothing is logged: the caller gets the
// message and logs it.
//
// The temporary file is ".<name>.tmp-<pid>-<counter>". A process killed
// mid-write leaves one behind; RemoveStaleTemporaries clears those.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AtomicWriteStep {
    CreateTemp = 0,
    Write = 1,
    SyncFile = 2,
    CloseFile = 3,
    Rename = 4,
    SyncFolder = 5,
};

// "create temporary file", "write", ... as error messages name the steps.
std::string_view AtomicWriteStepName(AtomicWriteStep step);

class AtomicFile {
public:
    // Replaces (or creates) path with content. On failure returns false and,
    // when error is given, sets it to a line naming the file, the step and the
    // system's reason, and failedStep to the step (CreateTemp for a refused
    // target). The folder must exist.
    [[nodiscard]] static bool Write(const std::filesystem::path& path, std::string_view content,
                                    std::string* error = nullptr,
                                    AtomicWriteStep* failedStep = nullptr);

    // Removes the temporary files that writes of path left behind: regular
    // files of exactly the name above whose writer process is gone (or is
    // this one, with no write under way). A live process's files are left,
    // as they may be renamed any moment. Returns the names removed, sorted.
    static std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& path);
};

// Test seam: while alive, every AtomicFile::Write fails at step as if the
// system had returned EIO there. A failing Write step writes half of the
// content first, like a disk that fills up midway. One at a time.
class AtomicWriteFault {
public:
    explicit AtomicWriteFault(AtomicWriteStep step);
    ~AtomicWriteFault();
    AtomicWriteFault(const AtomicWriteFault&) = delete;
    AtomicWriteFault& operator=(const AtomicWriteFault&) = delete;
};

}  // namespace platform
