/*
 * Turns two environment variables into service settings, all or nothing. ReadServicesSettings
 * fetches the values and ParseServicesSettings does the checking, so the rules can be exercised
 * without touching the environment. A variable that is unset or empty keeps what settings held
 * before.
 */
#include "commands/services_settings.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, platform::LocalAdFailure>, 4> kAdValues{{
    {"ok", platform::LocalAdFailure::None},
    {"fail-init", platform::LocalAdFailure::Initialization},
    {"fail-load", platform::LocalAdFailure::Load},
    {"fail-show", platform::LocalAdFailure::Show},
}};

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string ParseServicesSettings(const char* ads, const char* onlineServices,
                                  ServicesSettings& settings) {
    // Changes go into a copy that is stored at the very end: a good ZUVA_ADS followed by a bad
    // ZUVA_ONLINE_SERVICES changes nothing.
    ServicesSettings parsed = settings;
    if (IsSet(ads)) {
        bool known = false;
        for (const auto& [name, failure] : kAdValues) {
            // Compares the text, not the pointers, and case counts: "OK" is refused.
            if (name == ads) {
                parsed.ads.failure = failure;
                known = true;
            }
        }
        if (!known) {
            return "ZUVA_ADS: must be ok, fail-init, fail-load or fail-show, got \"" +
                   std::string(ads) + "\"";
        }
    }
    if (IsSet(onlineServices)) {
        const std::string_view value = onlineServices;
        if (value != "ok" && value != "fail") {
            return "ZUVA_ONLINE_SERVICES: must be ok or fail, got \"" + std::string(value) + "\"";
        }
        parsed.onlineServices.fail = value == "fail";
    }
    settings = parsed;
    return {};
}

std::string ReadServicesSettings(ServicesSettings& settings) {
    return ParseServicesSettings(std::getenv("ZUVA_ADS"), std::getenv("ZUVA_ONLINE_SERVICES"),
                                 settings);
}
