#include "platform/core/invariant.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/log/log.h"

namespace platform::detail {

void InvariantBroken(const char* file, int line, std::string_view system, std::string_view rule,
                     std::string_view subject) {
    // Straight to stderr: the log may be captured or not set up, and the
    // program stops on this line.
    const std::string name = Log::Name();
    std::fprintf(stderr, "%s%sinvariant broken in %.*s: %.*s%s%.*s%s (%s:%d)\n", name.c_str(),
                 name.empty() ? "" : ": ", static_cast<int>(system.size()), system.data(),
                 static_cast<int>(rule.size()), rule.data(), subject.empty() ? "" : " [",
                 static_cast<int>(subject.size()), subject.data(), subject.empty() ? "" : "]", file,
                 line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform::detail
