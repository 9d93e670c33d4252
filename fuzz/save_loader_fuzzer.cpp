// Feeds arbitrary bytes to the save loader. Whatever loads, clamped into the
// supported ranges as the game does, must survive a save and a second load
// unchanged, with nothing left to clamp or drop; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/io/json_error.h"
#include "platform/log/log.h"
#include "progression/records/records_json.h"
#include "progression/records/save_ranges.h"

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
    (void)ClampToSupportedRanges(first);
    const std::string saved = SerializeCoreValues(first);
    CoreValues second;
    SaveReadReport report;
    try {
        second = ParseCoreValues(saved, "general.json", &report);
    } catch (const platform::JsonError&) {
        std::abort();  // the game wrote a file it cannot read back
    }
    if (report.duplicateUpgrades + report.duplicateCurrencies > 0) std::abort();
    if (!ClampToSupportedRanges(second).empty()) std::abort();
    if (!(second == first)) std::abort();
    if (SerializeCoreValues(second) != saved) std::abort();
    return 0;
}
