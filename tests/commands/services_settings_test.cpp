/*
 * Feeds pairs of texts, one for ads and one for online services, to ParseServicesSettings and
 * checks both what it returns and what it leaves in the settings. Each case starts from a fresh
 * ServicesSettings, so an expected None or false is also the default.
 */
#include "commands/services_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "common/case_name.h"

namespace {

struct SettingsCase {
    const char* name;
    // Null stands for a variable that is not set; null, an empty text and "ok" all mean no
    // failure.
    const char* ads;
    const char* online;
    platform::LocalAdFailure failure;
    bool onlineFails;
    std::string error;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class ServicesSettingsFromEnvironment : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ServicesSettingsFromEnvironment, ReadsKnownValuesAndNamesUnknownOnes) {
    const SettingsCase& c = GetParam();
    ServicesSettings settings;
    EXPECT_EQ(ParseServicesSettings(c.ads, c.online, settings), c.error);
    // Checked after an error too. In UnknownOnline the ads text fail-load is valid, yet the
    // failure stays None: one unknown text keeps both settings unchanged.
    EXPECT_EQ(settings.ads.failure, c.failure);
    EXPECT_EQ(settings.onlineServices.fail, c.onlineFails);
}

using platform::LocalAdFailure;
INSTANTIATE_TEST_SUITE_P(
    Values, ServicesSettingsFromEnvironment,
    ::testing::Values(
        SettingsCase{"Unset", nullptr, nullptr, LocalAdFailure::None, false, ""},
        SettingsCase{"Empty", "", "", LocalAdFailure::None, false, ""},
        SettingsCase{"Ok", "ok", "ok", LocalAdFailure::None, false, ""},
        SettingsCase{"FailInit", "fail-init", nullptr, LocalAdFailure::Initialization, false, ""},
        SettingsCase{"FailLoad", "fail-load", nullptr, LocalAdFailure::Load, false, ""},
        SettingsCase{"FailShow", "fail-show", "fail", LocalAdFailure::Show, true, ""},
        SettingsCase{"UnknownAds", "FAIL-SHOW", "fail", LocalAdFailure::None, false,
                     "ZUVA_ADS: must be ok, fail-init, fail-load or fail-show, got \"FAIL-SHOW\""},
        SettingsCase{"UnknownOnline", "fail-load", "off", LocalAdFailure::None, false,
                     "ZUVA_ONLINE_SERVICES: must be ok or fail, got \"off\""}),
    CaseName{});

}  // namespace
