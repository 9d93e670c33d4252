/*
 * Takes the local ad service through start-up, load and show on a headless engine and compares the
 * words its listener heard. The steps depend on each other: a load is refused until start-up is
 * done, and a show needs a loaded ad, which it uses up. Answers arrive while frames are stepped,
 * not inside the calls, so the tests step the driver before they look. By default start-up takes
 * 0.5 s, a load 1 s and a show 5 s of real time. Parameterised suites run one script against
 * configured failures and forced endings.
 */
#include "platform/ads/local_ad_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/case_name.h"
#include "platform/ads/recording_listener.h"
#include "platform/core/engine.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

using namespace platform;
using Words = std::vector<std::string>;

namespace {

// The expected words spell this name out, so changing it means changing them too.
constexpr char kPlacement[] = "Rewarded";

class LocalAds : public ::testing::Test {
protected:
    // Initialised, with one ad of kPlacement loaded; nothing heard yet.
    void MakeReady() {
        ads.Initialize("1234", false, &listener);
        ads.Load(kPlacement, &listener);  // before the start-up is done: refused
        // Long enough for the start-up. The refusal of the first load is heard in this stretch as
        // well, ahead of "init".
        driver.StepRealSeconds(0.5);
        ads.Load(kPlacement, &listener);
        driver.StepRealSeconds(1.0);
        // Take also empties the list, so a test starts with nothing heard. A failed ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_EQ(listener.Take(),
                  (Words{"load-failed Rewarded NotInitialized", "init", "loaded Rewarded"}));
        ASSERT_TRUE(ads.IsLoaded(kPlacement));
    }
    void Frames(int n) { driver.StepFrames(n); }

    // Must stay first: the driver and the service reference are both initialised from it.
    Engine engine;
    HeadlessDriver driver{engine};
    LocalAdService& ads = engine.Service<LocalAdService>();
    RecordingAdListener listener;
};

TEST_F(LocalAds, InitialisationAndLoadCompleteAfterTheirRealTimeDelays) {
    ads.Initialize("1234", false, &listener);
    EXPECT_TRUE(listener.heard.empty()) << "no callback from inside the call";
    Frames(29);  // 0.5 s is 30 frames of 1/60 s
    EXPECT_TRUE(listener.heard.empty());
    Frames(1);
    EXPECT_EQ(listener.Take(), Words{"init"});
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(ads.gameId(), "1234");
    EXPECT_FALSE(ads.testMode());

    ads.Load(kPlacement, &listener);
    // A load takes 1 s, which is 60 frames, so after 59 it is one frame short.
    Frames(59);
    EXPECT_TRUE(listener.heard.empty());
    Frames(1);
    EXPECT_EQ(listener.Take(), Words{"loaded Rewarded"});
}

TEST_F(LocalAds, RealTimeNotGameTimeAdvancesThem) {
    // With scale 0 game time stands still while real time runs on. Start-up, load and show
    // together step 6.5 real seconds, and Time::time() must still be 0 at the end.
    Time::SetTimeScale(0.0f);
    MakeReady();
    ads.Show(kPlacement, &listener);
    driver.StepRealSeconds(5.0);
    EXPECT_EQ(listener.Take(), (Words{"start Rewarded", "complete Rewarded Completed"}));
    EXPECT_EQ(Time::time(), 0.0);
}

TEST_F(LocalAds, AStartedServiceIsReusedAndALoadedAdAnsweredAtOnce) {
    MakeReady();
    RecordingAdListener later;
    ads.Initialize("1234", false, &later);
    ads.Load(kPlacement, &later);
    // One frame is enough for both answers, where a fresh start-up and load would need 30 and 60.
    Frames(1);
    EXPECT_EQ(later.Take(), (Words{"init", "loaded Rewarded"}));
    EXPECT_EQ(ads.initializations(), 1);
    // The listener is local to the test, so it is dropped before it goes out of scope and no later
    // callback can reach it.
    ads.DropListener(later);
}

TEST_F(LocalAds, TwoLoadsOfOnePlacementShareOneLoad) {
    ads.Initialize("1234", false, &listener);
    driver.StepRealSeconds(0.5);
    listener.Take();
    RecordingAdListener other;
    ads.Load(kPlacement, &listener);
    driver.StepRealSeconds(0.5);
    // The first load is half done here. Joining it gives an answer at 1.0 s; a load of its own
    // would end at 1.5 s, after the test has looked.
    ads.Load(kPlacement, &other);
    driver.StepRealSeconds(0.5);
    EXPECT_EQ(listener.Take(), Words{"loaded Rewarded"});
    EXPECT_EQ(other.Take(), Words{"loaded Rewarded"}) << "joined the load under way";
    ads.DropListener(other);
}

TEST_F(LocalAds, AShowCountsDownFiveRealSecondsOverEverything) {
    MakeReady();
    ads.Show(kPlacement, &listener);
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(ads.IsLoaded(kPlacement)) << "the show uses the ad up";
    // No frame has been stepped yet, so the full time is left.
    EXPECT_DOUBLE_EQ(ads.SecondsLeft(), 5.0);
    Frames(1);
    EXPECT_EQ(listener.Take(), Words{"start Rewarded"});
    Frames(240);
    // 1 + 240 frames have passed of the 300 in 5 s, which leaves 59 frames, or 59/60 s.
    EXPECT_NEAR(ads.SecondsLeft(), 59.0 / 60.0, 1e-6);
    ads.Click();
    Frames(1);
    EXPECT_EQ(listener.Take(), Words{"click Rewarded"});
    Frames(57);  // 299 frames: one to go
    EXPECT_TRUE(ads.IsShowing());
    Frames(1);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(ads.SecondsLeft(), 0.0);
    EXPECT_EQ(listener.Take(), Words{"complete Rewarded Completed"});
}

TEST_F(LocalAds, ClosingBeforeTheEndIsASkip) {
    MakeReady();
    ads.Show(kPlacement, &listener);
    driver.StepRealSeconds(2.0);
    // The show is over as soon as Close returns, but the listener hears of it only in the next
    // frame.
    ads.Close();
    EXPECT_FALSE(ads.IsShowing());
    Frames(1);
    EXPECT_EQ(listener.Take(), (Words{"start Rewarded", "complete Rewarded Skipped"}));
}

TEST_F(LocalAds, ShowsThatCannotStartFailWithTheirReason) {
    // A listener of its own, because this answer arrives while MakeReady steps the driver and
    // would otherwise spoil the exact list compared there.
    RecordingAdListener early;
    ads.Show(kPlacement, &early);
    MakeReady();
    EXPECT_EQ(early.Take(), Words{"show-failed Rewarded NotInitialized"});

    ads.Show("Other", &listener);
    Frames(1);
    EXPECT_EQ(listener.Take(), Words{"show-failed Other NotReady"});

    // Both shows are asked for before a frame passes. The second is refused because of the first
    // and must hear no "start".
    ads.Show(kPlacement, &listener);
    ads.Show(kPlacement, &early);
    Frames(1);
    EXPECT_EQ(early.Take(), Words{"show-failed Rewarded AlreadyShowing"});
    EXPECT_TRUE(ads.IsShowing()) << "the first show goes on";
    ads.DropListener(early);
}

struct FailureCase {
    const char* name;
    LocalAdFailure failure;
    Words heard;  // from Initialize, Load after 0.5 s, and Show after 1.5 s
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LocalAdFailures : public LocalAds, public ::testing::WithParamInterface<FailureCase> {};

// One script serves every mode, and Take is called once at the end, so the order of the answers
// across the whole run is compared too.
TEST_P(LocalAdFailures, ReportTheFailureAndOnlyIt) {
    LocalAdSettings settings;
    settings.failure = GetParam().failure;
    ads.Configure(settings);
    ads.Initialize("1234", false, &listener);
    driver.StepRealSeconds(0.5);
    ads.Load(kPlacement, &listener);
    driver.StepRealSeconds(1.0);
    ads.Show(kPlacement, &listener);
    Frames(1);
    EXPECT_EQ(listener.Take(), GetParam().heard);
    EXPECT_FALSE(ads.IsShowing());
    // Holds for FailShow as well, where the load succeeded: a show that fails still uses the ad
    // up.
    EXPECT_FALSE(ads.IsLoaded(kPlacement));
}

// A failure carries on to the later calls. Without start-up both load and show report
// NotInitialized; without an ad the show reports NotReady; only in the last mode does the show
// itself fail, with Internal.
INSTANTIATE_TEST_SUITE_P(
    Modes, LocalAdFailures,
    ::testing::Values(FailureCase{"FailInit",
                                  LocalAdFailure::Initialization,
                                  {"init-failed", "load-failed Rewarded NotInitialized",
                                   "show-failed Rewarded NotInitialized"}},
                      FailureCase{
                          "FailLoad",
                          LocalAdFailure::Load,
                          {"init", "load-failed Rewarded NoFill", "show-failed Rewarded NotReady"}},
                      FailureCase{"FailShow",
                                  LocalAdFailure::Show,
                                  {"init", "loaded Rewarded", "show-failed Rewarded Internal"}}),
    CaseName{});

TEST_F(LocalAds, AFailedStartUpMayBeTriedAgain) {
    LocalAdSettings settings;
    settings.failure = LocalAdFailure::Initialization;
    ads.Configure(settings);
    ads.Initialize("1234", false, &listener);
    driver.StepRealSeconds(0.5);
    // Default settings take the failure away, so the second attempt can succeed. The count of 2 at
    // the end shows that a failed start-up is counted too.
    ads.Configure(LocalAdSettings{});
    ads.Initialize("1234", false, &listener);
    driver.StepRealSeconds(0.5);
    EXPECT_EQ(listener.Take(), (Words{"init-failed", "init"}));
    EXPECT_EQ(ads.initializations(), 2);
}

struct EndCase {
    const char* name;
    LocalAdOutcome outcome;
    // When true, EndShow is called with no show running and its outcome waits for the next one;
    // when false, it ends a show already under way.
    bool armedBeforeShow;
    Words heard;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class LocalAdEndShow : public LocalAds, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LocalAdEndShow, EndsTheShowAsTold) {
    MakeReady();
    if (GetParam().armedBeforeShow) ads.EndShow(GetParam().outcome);
    ads.Show(kPlacement, &listener);
    if (!GetParam().armedBeforeShow) {
        // Gives the listener time to hear "start" before the show is ended.
        Frames(2);
        ads.EndShow(GetParam().outcome);
    }
    // Checked before another frame is stepped: the show is over once EndShow returns, or, with an
    // outcome waiting, once Show returns.
    EXPECT_FALSE(ads.IsShowing());
    Frames(1);
    EXPECT_EQ(listener.Take(), GetParam().heard);

    // The outcome was used once: the next show runs its full time.
    ads.Load(kPlacement, &listener);
    driver.StepRealSeconds(1.0);
    // Throws the "loaded" word away; this part only needs the ad.
    listener.Take();
    ads.Show(kPlacement, &listener);
    Frames(1);
    EXPECT_TRUE(ads.IsShowing());
}

// The two failures differ: one that hits a running show comes after "start", while one armed
// beforehand is heard without any "start".
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LocalAdEndShow,
    ::testing::Values(
        EndCase{"CurrentComplete",
                LocalAdOutcome::Complete,
                false,
                {"start Rewarded", "complete Rewarded Completed"}},
        EndCase{"CurrentSkip",
                LocalAdOutcome::Skip,
                false,
                {"start Rewarded", "complete Rewarded Skipped"}},
        EndCase{"CurrentFail",
                LocalAdOutcome::Fail,
                false,
                {"start Rewarded", "show-failed Rewarded Internal"}},
        EndCase{"NextComplete",
                LocalAdOutcome::Complete,
                true,
                {"start Rewarded", "complete Rewarded Completed"}},
        EndCase{"NextSkip",
                LocalAdOutcome::Skip,
                true,
                {"start Rewarded", "complete Rewarded Skipped"}},
        EndCase{"NextFail", LocalAdOutcome::Fail, true, {"show-failed Rewarded Internal"}}),
    CaseName{});

TEST_F(LocalAds, ADroppedListenerHearsNothingMore) {
    MakeReady();
    {
        RecordingAdListener gone;
        ads.Show(kPlacement, &gone);
        ads.Load(kPlacement, &gone);
        ads.DropListener(gone);
    }
    // Covers both the 5 s show and the 1 s load asked for by the listener that is gone.
    driver.StepRealSeconds(6.0);
    EXPECT_FALSE(ads.IsShowing()) << "the show ran to its end";
    EXPECT_EQ(ads.PendingCallbacks(), 0u);
}

TEST_F(LocalAds, AListenerDroppedByAnEarlierCallbackOfTheSameFrameHearsNothing) {
    MakeReady();
    RecordingAdListener second;
    // Both answers are due in the same frame, and this hook runs inside the first. The service
    // must therefore check who is still listening before each delivery, not once per frame.
    listener.then = [this, &second](const std::string&) { ads.DropListener(second); };
    ads.Load(kPlacement, &listener);
    ads.Load(kPlacement, &second);
    Frames(1);
    EXPECT_EQ(listener.Take(), Words{"loaded Rewarded"});
    EXPECT_TRUE(second.heard.empty());
}

TEST_F(LocalAds, WhatACallbackAsksIsAnsweredInALaterFrame) {
    // A listener that asks again on every failure, with no delay at all,
    // hears one answer a frame: the service never loops within a frame.
    LocalAdSettings settings;
    settings.failure = LocalAdFailure::Load;
    settings.initializationSeconds = 0.0;
    settings.loadSeconds = 0.0;
    ads.Configure(settings);
    ads.Initialize("1234", false, &listener);
    Frames(1);
    ASSERT_EQ(listener.Take(), Words{"init"});
    listener.then = [this](const std::string&) { ads.Load(kPlacement, &listener); };
    ads.Load(kPlacement, &listener);
    // Each failure asks for the next load, so three frames give exactly three answers.
    Frames(3);
    EXPECT_EQ(listener.Take().size(), 3u);
    listener.then = nullptr;
}

TEST_F(LocalAds, TheServiceOutlivesTheScene) {
    MakeReady();
    engine.Rebuild();
    // Addresses are compared, so a fresh service in the same state would not pass. The lookup
    // through the rebuilt context must reach the same object.
    EXPECT_EQ(&engine.Service<LocalAdService>(), &ads);
    EXPECT_EQ(&engine.context().Service<LocalAdService>(), &ads);
    EXPECT_TRUE(ads.IsLoaded(kPlacement));
}

}  // namespace
