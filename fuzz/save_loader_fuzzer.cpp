// Feeds arbitrary bytes to the save loader. Whatever loads must survive a
// save and a second load unchanged; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/io/json_error.h"
#include "platform/log/log.h"
#include "progression/records/records_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetConsoleLevel(platform::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CoreValues first;
    try {
        first = ParseCoreValues(text, "general.json");
    } catch (const platform::JsonError&) {
        return 0;  // refused cleanly: the game keeps the file aside
    }
    const std::string saved = SerializeCoreValues(first);
    CoreValues second;
    try {
        second = ParseCoreValues(saved, "general.json");
    } catch (const platform::JsonError&) {
        std::abort();  // the game wrote a file it cannot read back
    }
    if (!(second == first)) std::abort();
    if (SerializeCoreValues(second) != saved) std::abort();
    return 0;
}
