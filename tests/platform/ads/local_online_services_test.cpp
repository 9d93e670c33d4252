/*
 * Checks the start of the local online services: it runs in the background while frames are
 * stepped, ends as Started or Failed, and happens once for the life of the engine. Settings must
 * be in place before Start, since later ones change nothing.
 */
#include "platform/ads/local_online_services.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/time/headless_driver.h"

using namespace platform;

namespace {

class OnlineServicesStandIn : public ::testing::Test {
protected:
    Engine engine;
    HeadlessDriver driver{engine};
    LocalOnlineServices& services = engine.Service<LocalOnlineServices>();
};

TEST_F(OnlineServicesStandIn, StartsInTheBackgroundAfterItsDelay) {
    services.Start({"production"});
    EXPECT_EQ(services.state(), OnlineServicesState::Starting);
    driver.StepFrames(29);  // 0.5 s is 30 frames of 1/60 s
    EXPECT_EQ(services.state(), OnlineServicesState::Starting);
    driver.StepFrames(1);
    EXPECT_EQ(services.state(), OnlineServicesState::Started);
    EXPECT_EQ(services.environmentName(), "production");
    EXPECT_TRUE(services.error().empty());
}

TEST_F(OnlineServicesStandIn, FailsWhenToldAndSaysWhy) {
    services.Configure({.fail = true, .startSeconds = 0.5});
    services.Start({"production"});
    // Failure also takes the configured delay; 0.5 s is exactly enough to reach it.
    driver.StepRealSeconds(0.5);
    EXPECT_EQ(services.state(), OnlineServicesState::Failed);
    EXPECT_FALSE(services.error().empty());
}

TEST_F(OnlineServicesStandIn, StartsOncePerLaunchWhateverComesAfter) {
    services.Configure({.fail = true, .startSeconds = 0.5});
    services.Start({"production"});
    driver.StepRealSeconds(0.5);
    services.Configure({});
    services.Start({"staging"});
    engine.Rebuild();
    // Twice the half-second delay, so a second start, had there been one, would have finished and
    // shown up below.
    driver.StepRealSeconds(1.0);
    EXPECT_EQ(services.starts(), 1);
    EXPECT_EQ(services.state(), OnlineServicesState::Failed) << "no retry";
    EXPECT_EQ(services.environmentName(), "production");
}

TEST_F(OnlineServicesStandIn, AStartWithoutEnvironmentFails) {
    // Fails inside the call: no frame is stepped before the state is read.
    services.Start({""});
    EXPECT_EQ(services.state(), OnlineServicesState::Failed);
}

}  // namespace
