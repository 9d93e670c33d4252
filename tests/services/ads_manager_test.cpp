/*
 * Plays rewarded ads in the real game scene against the local ad service, and checks when a reward
 * is paid, when a new ad loads and how often the services start. The AdsFlow tests begin with an
 * ad already loaded, register a handler that counts payments, start a show and step real time
 * until the show and the next load are over. The other tests build their own engine, because they
 * need a failure set before the scene starts or a scene with two managers.
 */
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "common/case_name.h"
#include "platform/ads/local_ad_service.h"
#include "platform/ads/local_online_services.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/log/log_capture.h"
#include "platform/time/headless_driver.h"
#include "support/game_fixture.h"

using platform::LocalAdOutcome;
using platform::LocalAdService;

namespace {

// The real game scene with its ad loaded, and a handler that counts payments.
class AdsFlow : public ::testing::Test {
protected:
    // Start() must come first, since it creates the engine that holds the service. Two real
    // seconds cover start-up and the first load; if no ad is ready by then, the failed assertion
    // keeps the test body from running.
    void SetUp() override {
        fixture.Start();
        ads = &fixture.engine->Service<LocalAdService>();
        RealSeconds(2.0);
        ASSERT_TRUE(ads->IsLoaded(AdsLoader::adRewarded));
    }
    // Looked up afresh on each call, because Reload() replaces the manager.
    AdsManager& manager() const { return *AdsManager::instance; }
    void Register() {
        manager().adWatched.Add([this] { ++paid; });
    }
    void RealSeconds(double seconds) { fixture.driver->StepRealSeconds(seconds); }
    // Long enough for any show to end and the next ad to load.
    void Settle() { RealSeconds(7.0); }
    // Adds 1 for each log line whose whole text matches, so presses that were ignored do not raise
    // the count.
    int ShowLines() const {
        int lines = 0;
        for (const auto& line : fixture.log.Lines()) lines += line.text == "Show ad BonusGold";
        return lines;
    }

    GameFixture fixture;
    // Owned by the engine and still valid after Reload(), which rebuilds the scene but keeps the
    // services.
    LocalAdService* ads = nullptr;
    int paid = 0;
};

TEST_F(AdsFlow, TheSceneStartsTheServiceWithTheBuildsGameIdAndLoadsTheRewardedPlacement) {
    EXPECT_EQ(AdsLoader::adRewarded, "Rewarded_Android");
    ASSERT_NE(manager().adsLoader(), nullptr);
    // Two empty ids would pass the comparison below, so emptiness is ruled out first.
    EXPECT_FALSE(ads->gameId().empty());
    EXPECT_EQ(ads->gameId(), manager().adsLoader()->gameId());
    EXPECT_FALSE(ads->testMode());
    EXPECT_EQ(ads->initializations(), 1);
}

TEST_F(AdsFlow, AnAdWatchedToTheEndPaysOnceThenTheNextPaysNothingWithoutANewRegistration) {
    Register();
    manager().ShowAd(AdType::BonusGold);
    EXPECT_TRUE(fixture.log.Contains(platform::LogLevel::Info, "Show ad BonusGold"));
    EXPECT_TRUE(ads->IsShowing());
    Settle();
    EXPECT_EQ(paid, 1);
    // The paid handler is gone, which is why the second show below runs to its end yet leaves paid
    // at 1.
    EXPECT_FALSE(manager().adWatched.HasListeners());
    EXPECT_TRUE(ads->IsLoaded(AdsLoader::adRewarded)) << "the next ad was loaded";

    manager().ShowAd(AdType::BonusGold);
    Settle();
    EXPECT_EQ(paid, 1);
}

enum class Ending { ClosedEarly, FailedWhileShowing, FailedToShow };

struct EndingCase {
    const char* name;
    Ending ending;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class AdsEnding : public AdsFlow, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AdsEnding, PaysNothingKeepsTheHandlerAndLoadsANewAdThatPaysWhenWatched) {
    Register();
    // FailedToShow is arranged before ShowAd, while the other two endings act one second into the
    // show, when there is an ad to close or fail.
    if (GetParam().ending == Ending::FailedToShow) ads->EndShow(LocalAdOutcome::Fail);
    manager().ShowAd(AdType::BonusGold);
    RealSeconds(1.0);
    if (GetParam().ending == Ending::ClosedEarly) ads->Close();
    if (GetParam().ending == Ending::FailedWhileShowing) ads->EndShow(LocalAdOutcome::Fail);
    Settle();
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(manager().adWatched.HasListeners());
    ASSERT_TRUE(ads->IsLoaded(AdsLoader::adRewarded));

    // No new Register() here: a payment now proves that the first handler outlived the unpaid
    // show.
    manager().ShowAd(AdType::BonusGold);
    Settle();
    EXPECT_EQ(paid, 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, AdsEnding,
                         ::testing::Values(EndingCase{"ClosedEarly", Ending::ClosedEarly},
                                           EndingCase{"FailedWhileShowing",
                                                      Ending::FailedWhileShowing},
                                           EndingCase{"FailedToShow", Ending::FailedToShow}),
                         CaseName{});

TEST_F(AdsFlow, PressesWhileAShowIsUnderWayAreIgnored) {
    Register();
    manager().ShowAd(AdType::BonusGold);
    // This press comes with no time passed and the next one a second into the show, so both the
    // start of a show and a running ad are covered.
    manager().ShowAd(AdType::BonusGold);
    RealSeconds(1.0);
    manager().ShowAd(AdType::BonusGold);
    Settle();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ShowLines(), 1);
    // Once it has ended, the button works again.
    Register();
    manager().ShowAd(AdType::BonusGold);
    Settle();
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(ShowLines(), 2);
}

TEST_F(AdsFlow, ACallbackAfterARebuildReachesNoDestroyedObject) {
    bool oldHandlerRan = false;
    // Added directly and not through Register(), so that paid counts only the new scene's reward.
    manager().adWatched.Add([&oldHandlerRan] { oldHandlerRan = true; });
    manager().ShowAd(AdType::BonusGold);
    RealSeconds(1.0);
    fixture.Reload();  // the run ends while the ad is still showing
    EXPECT_EQ(ads->PendingCallbacks(), 0u) << "the old loader's callbacks were dropped";
    Settle();
    EXPECT_FALSE(oldHandlerRan);
    EXPECT_FALSE(ads->IsShowing());
    // The new scene's loader has its own ad, from the same started service.
    EXPECT_EQ(ads->initializations(), 1);
    EXPECT_TRUE(ads->IsLoaded(AdsLoader::adRewarded));
    Register();
    manager().ShowAd(AdType::BonusGold);
    Settle();
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsFlow, TheServicesStartOncePerLaunchAcrossRebuilds) {
    auto& online = fixture.engine->Service<platform::LocalOnlineServices>();
    // With the scene from SetUp this makes three builds, each given time to start its services;
    // both counters must still read 1.
    for (int scene = 0; scene < 2; ++scene) {
        fixture.Reload();
        RealSeconds(2.0);
    }
    EXPECT_EQ(ads->initializations(), 1);
    EXPECT_EQ(online.starts(), 1);
    EXPECT_EQ(online.environmentName(), "production");
    EXPECT_EQ(online.state(), platform::OnlineServicesState::Started);
}

TEST(AdsLoad, AFailedLoadAsksAgainUntilAnAdComes) {
    GameFixture fixture;
    // Set before Start(), because the scene is built from the context there. AdsFlow does not fit,
    // as its SetUp demands a loaded ad.
    fixture.context.services.ads.failure = platform::LocalAdFailure::Load;
    fixture.Start();
    auto& ads = fixture.engine->Service<LocalAdService>();
    fixture.driver->StepRealSeconds(3.0);
    EXPECT_FALSE(ads.IsLoaded(AdsLoader::adRewarded));
    // Only the service's settings change; the test itself asks for no load, so the ad that arrives
    // comes from the loader's own retry.
    ads.Configure(platform::LocalAdSettings{});
    fixture.driver->StepRealSeconds(1.1);
    EXPECT_TRUE(ads.IsLoaded(AdsLoader::adRewarded));
}

TEST(AdsLoad, AFailedStartUpMakesNoTries) {
    GameFixture fixture;
    fixture.context.services.ads.failure = platform::LocalAdFailure::Initialization;
    fixture.Start();
    auto& ads = fixture.engine->Service<LocalAdService>();
    fixture.driver->StepRealSeconds(2.0);
    int paid = 0;
    AdsManager::instance->adWatched.Add([&paid] { ++paid; });
    AdsManager::instance->ShowAd(AdType::BonusGold);
    fixture.driver->StepRealSeconds(7.0);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(ads.PendingCallbacks(), 0u) << "nothing keeps asking a service that never started";
    EXPECT_EQ(ads.initializations(), 1);
}

TEST(OnlineServicesStartUp, AFailureLeavesNoLogLine) {
    // The scene's own lasting routines (the frame-rate display measures for
    // good), counted where the start-up works and its task has ended.
    std::size_t lasting = 0;
    {
        // Scoped so that this game is gone before the next one starts, since the managers are
        // reached through static instances.
        GameFixture working;
        working.Start();
        working.driver->StepRealSeconds(2.0);
        lasting = working.engine->scene().routines().RunningCount();
    }
    GameFixture fixture;
    fixture.context.services.onlineServices.fail = true;
    fixture.Start();
    fixture.log.Clear();  // the scene's own start-up lines
    fixture.driver->StepRealSeconds(2.0);
    EXPECT_EQ(fixture.engine->Service<platform::LocalOnlineServices>().state(),
              platform::OnlineServicesState::Failed);
    // Reports each stray line by its text, so a failure shows what was logged.
    for (const auto& line : fixture.log.Lines()) ADD_FAILURE() << line.text;
    EXPECT_EQ(fixture.engine->scene().routines().RunningCount(), lasting)
        << "the start-up task ended";
}

TEST(AdsManagerInstance, ASecondManagerInOneSceneRemovesItsOwnObject) {
    platform::Ref<platform::GameObject> first;
    platform::Ref<platform::GameObject> second;
    // The build function runs inside the engine's constructor, so both references are settled by
    // the next statement. The second manager's object is destroyed, and the Ref to it then tests
    // false.
    platform::Engine engine([&first, &second](platform::Scene& scene) {
        auto& service = scene.context().Service<LocalAdService>();
        first = scene.CreateObject("First");
        first->AddComponent<AdsManager>(service);
        second = scene.CreateObject("Second");
        second->AddComponent<AdsManager>(service);
    });
    ASSERT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdsManager::instance, first->GetComponent<AdsManager>());
    platform::HeadlessDriver(engine).StepRealSeconds(2.0);
    EXPECT_EQ(engine.Service<LocalAdService>().initializations(), 1) << "one loader started";
}

}  // namespace
