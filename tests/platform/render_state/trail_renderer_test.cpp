// TrailRenderer scenarios: a coin flying at a steady speed, stepped at 60
// frames a second, so a trail time of 0.1 s keeps six frames of points.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/render_state/trail_renderer.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

namespace {

using namespace platform;

// 0.2 units a frame at 60 frames a second: every frame records a point.
constexpr float kSpeed = 12.0f;

class Flyer final : public Component {
public:
    Vec3 velocity{kSpeed, 0.0f, 0.0f};

protected:
    // Uses the scaled frame time, so the coin halts when the time scale is zero. The tests expect
    // the newest point to equal the position after this move.
    void OnFrame() override { transform().Translate(velocity * Time::deltaTime()); }
};

// Builds a fresh engine, coin and trail for each test. The scene callback fills in the two Refs
// through the captured this, so they belong to the fixture and point at components the scene owns.
class TrailScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>([this](Scene& scene) {
            GameObject& coin = scene.CreateObject("Coin");
            flyer = coin.AddComponent<Flyer>();
            trail = coin.AddComponent<TrailRenderer>();
            trail->SetTime(0.1f);
        });
        driver = std::make_unique<HeadlessDriver>(*engine);
    }

    // Points run oldest first, so the newest is the last. The trail must not be empty, as the
    // index would then fall below zero.
    double NewestTime() const { return trail->Point(trail->PointCount() - 1).time; }

    std::unique_ptr<Engine> engine;
    // Declared after the engine it was built on, so it is destroyed first.
    std::unique_ptr<HeadlessDriver> driver;
    Ref<Flyer> flyer;
    Ref<TrailRenderer> trail;
};

TEST_F(TrailScene, KeepsOnlyPointsYoungerThanItsTimeOldestFirst) {
    driver->StepFrames(30);
    // The survivors are 0 to 5 frames old; the oldest is 5/60 s, about 0.083, and one of six
    // frames would have reached the 0.1 limit.
    ASSERT_EQ(trail->PointCount(), 6u);
    const double now = Time::time();
    for (std::size_t i = 0; i < trail->PointCount(); ++i) {
        SCOPED_TRACE(::testing::Message() << "point " << i);
        EXPECT_LT(now - trail->Point(i).time, 0.1);
        if (i > 0) {
            EXPECT_GT(trail->Point(i).position.x, trail->Point(i - 1).position.x);
        }
    }
    EXPECT_EQ(trail->Point(5).position, trail->transform().Position());
    EXPECT_DOUBLE_EQ(NewestTime(), now);
}

TEST_F(TrailScene, StopsRecordingWhenNotEmittingAndDrainsAway) {
    driver->StepFrames(10);
    trail->SetEmitting(false);
    const double lastRecorded = NewestTime();
    // Six points were held, so one is lost per frame: 5, 4, 3, 2, 1. The loop ends at one point
    // because NewestTime cannot be called on an empty trail; the sixth frame is stepped separately
    // below.
    for (std::size_t expected = 5; expected > 0; --expected) {
        driver->StepFrames(1);
        ASSERT_EQ(trail->PointCount(), expected);
        EXPECT_EQ(NewestTime(), lastRecorded) << "nothing new while not emitting";
    }
    driver->StepFrames(1);
    EXPECT_EQ(trail->PointCount(), 0u);

    // Emitting again after a full drain must record on the very next frame, at the current
    // position.
    trail->SetEmitting(true);
    driver->StepFrames(1);
    ASSERT_EQ(trail->PointCount(), 1u);
    EXPECT_EQ(trail->Point(0).position, trail->transform().Position());
}

TEST_F(TrailScene, ALongerTimeKeepsMorePointsAndTimeZeroKeepsNone) {
    trail->SetTime(0.25f);  // 15 frames
    driver->StepFrames(30);
    EXPECT_EQ(trail->PointCount(), 15u);
    trail->SetTime(0.0f);
    driver->StepFrames(1);
    EXPECT_EQ(trail->PointCount(), 0u) << "even the point of this frame goes";
}

TEST_F(TrailScene, SmallMovesRecordNothingNew) {
    flyer->velocity = Vec3{1.2f, 0.0f, 0.0f};  // 0.02 a frame, under the 0.1 step
    // Long enough that no point ages out, which leaves the distance step as the one thing deciding
    // the count.
    trail->SetTime(10.0f);
    driver->StepFrames(12);
    // A point, then the next one once 0.1 is covered (five frames later).
    EXPECT_EQ(trail->PointCount(), 3u);
    // With no minimum distance all four of the next frames record, taking 3 points to 7. The first
    // three came on frames 1, 6 and 11.
    trail->minVertexDistance = 0.0f;
    driver->StepFrames(4);
    EXPECT_EQ(trail->PointCount(), 7u);
}

TEST_F(TrailScene, AFullRingDropsItsOldestPoints) {
    trail->SetCapacity(4);
    // Ten seconds of life over 20 frames rules out ageing, so any loss comes from the capacity.
    trail->SetTime(10.0f);
    driver->StepFrames(20);
    ASSERT_EQ(trail->PointCount(), 4u);
    EXPECT_EQ(trail->capacity(), 4u);
    EXPECT_EQ(trail->Point(3).position, trail->transform().Position());
    // Four points on consecutive frames span three steps of 0.2, or 0.6. The tolerance allows for
    // float error built up while the coin moves.
    EXPECT_NEAR(trail->Point(3).position.x - trail->Point(0).position.x, 3.0f * 0.2f, 1e-4f);
}

TEST_F(TrailScene, ClearAndDeactivationEmptyTheTrail) {
    driver->StepFrames(10);
    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0u);
    driver->StepFrames(3);
    EXPECT_EQ(trail->PointCount(), 3u);
    // The count is read without stepping a frame, so deactivation itself has to empty the trail.
    trail->gameObject().SetActive(false);
    EXPECT_EQ(trail->PointCount(), 0u);
    driver->StepFrames(3);
    EXPECT_EQ(trail->PointCount(), 0u) << "an inactive trail records nothing";
}

TEST_F(TrailScene, BadTimesAndCapacitiesAreRefusedOrClamped) {
    LogCapture log;
    // A negative time is clamped to zero, whereas NaN is refused and leaves the earlier 0.15 in
    // place. A capacity of 0 is refused likewise and keeps the default.
    trail->SetTime(-1.0f);
    EXPECT_EQ(trail->time(), 0.0f);
    trail->SetTime(0.15f);
    trail->SetTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(trail->time(), 0.15f);
    trail->SetCapacity(0);
    EXPECT_EQ(trail->capacity(), TrailRenderer::kDefaultCapacity);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TrailRenderer \"Coin\": time NaN refused"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TrailRenderer \"Coin\": capacity 0 refused"));
}

TEST_F(TrailScene, PointsAgeOnGameTime) {
    trail->SetTime(0.1f);
    driver->StepFrames(10);
    // Off, so that a steady count means nothing aged; otherwise new points could stand in for lost
    // ones. At normal speed these 20 frames would drain all six.
    trail->SetEmitting(false);
    Time::SetTimeScale(0.0f);
    driver->StepFrames(20);
    EXPECT_EQ(trail->PointCount(), 6u) << "a frozen clock ages nothing";
    // The time scale is static and would carry over into later tests. The check above is an
    // EXPECT, so this line runs even when it fails.
    Time::SetTimeScale(1.0f);
}

}  // namespace
