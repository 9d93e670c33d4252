/*
 * Spawns damage and experience numbers from a pool and checks their wording, look, timing, motion
 * and reset for reuse. Tests fetch the object at the front of the queue before spawning, because
 * that is the one the spawn takes, then step game time and look at the same object again. Some
 * checks come straight after the spawn, before any frame, to see what the spawn itself sets;
 * others wait until the object is free to see what the return clears. Camera facing and a missing
 * pool are covered at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/effects_test_scene.h"
#include "effects/floating_text.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

using platform::GameObject;
using platform::Vec3;

namespace {

class FloatingTexts : public ::testing::Test {
protected:
    // The pool size is a parameter so that a derived fixture can force every spawn onto a single
    // object; the final true adds the effects manager.
    explicit FloatingTexts(int poolSize = 2)
        : world({Pool{ObjectType::FloatingText, FloatingTextTemplate(), poolSize}}, true) {}

    // The text object that the next spawn takes.
    FloatingText& Next() const {
        // The queue must not be empty here, and after a spawn the front is a different object, so
        // call this first and keep the reference.
        return *world.pooler()
                    .poolDictionary.at(ObjectType::FloatingText)
                    .front()
                    ->GetComponent<FloatingText>();
    }
    bool IsFree(const FloatingText& text) const {
        return world.IsFree(ObjectType::FloatingText, text.gameObject());
    }
    // Game seconds until the text is free again (it must be in use now).
    double LifetimeOf(const FloatingText& text) {
        const double start = platform::Time::time();
        // The limit of 600 frames turns a text that never returns into a failed check instead of
        // an endless loop.
        EXPECT_TRUE(world.driver.StepUntil([&] { return IsFree(text); }, 600));
        return platform::Time::time() - start;
    }

    EffectsTestScene world;
};

// With a single object in the pool, the second spawn must reuse the first one's object, so
// anything left over from the earlier use would show.
class OneFloatingText : public FloatingTexts {
protected:
    OneFloatingText() : FloatingTexts(1) {}
};

TEST_F(FloatingTexts, NumbersShowInCompactNotationWithTheirIconAndColour) {
    struct Case {
        const char* name;
        std::function<void(EffectsManager&)> spawn;
        const char* text;
        bool icon;
        Color color;
    };
    const Color damage{1.0f, 0.1f, 0.1f, 1.0f};
    const Color exp{0.2f, 0.4f, 1.0f, 1.0f};
    // The amounts cover three formats: 1234.5 is 1.2345 thousand and shows as 1.23K, 0 has no
    // decimals, and 7.5 gets two.
    const Case cases[] = {
        {"damage 1234.5", [](EffectsManager& e) { e.SpawnDamageText(Vec3{0.0f}, 1234.5f); },
         "1.23K", false, damage},
        {"damage 0", [](EffectsManager& e) { e.SpawnDamageText(Vec3{0.0f}, 0.0f); }, "0", false,
         damage},
        {"exp 7.5", [](EffectsManager& e) { e.SpawnExpText(Vec3{0.0f}, 7.5f); }, "7.50", true, exp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingText& text = Next();
        c.spawn(world.effects());
        EXPECT_FALSE(IsFree(text));
        EXPECT_EQ(text.textObj->text, c.text);
        EXPECT_EQ(text.textObj->color,
                  (platform::UiColor{c.color.r, c.color.g, c.color.b, c.color.a}));
        // Width = font size 40 × characters × 0.5.
        EXPECT_FLOAT_EQ(text.textObj->element()->sizeDelta.x,
                        20.0f * static_cast<float>(std::string(c.text).size()));
        EXPECT_EQ(text.image->gameObject().activeSelf(), c.icon);
        if (c.icon) {
            EXPECT_EQ(text.image->sprite, "exp_icon");
        }
        // One second outlasts both kinds of text, so the object is back before the next case
        // begins.
        world.driver.StepGameSeconds(1.0);
        EXPECT_TRUE(IsFree(text));
    }
}

TEST_F(OneFloatingText, ADamageNumberHasNoIconAfterTheSameObjectShowedExperience) {
    FloatingText& text = Next();
    world.effects().SpawnExpText(Vec3{0.0f}, 3.0f);
    EXPECT_TRUE(text.image->gameObject().activeSelf());
    world.driver.StepGameSeconds(1.0);
    ASSERT_TRUE(IsFree(text));
    // The sprite is cleared on the way back to the pool, before any new spawn has touched the
    // object.
    EXPECT_EQ(text.image->sprite, "");

    world.effects().SpawnDamageText(Vec3{0.0f}, 5.0f);
    ASSERT_FALSE(IsFree(text));
    // Damage carries no icon, so the icon object that the experience text had switched on must be
    // hidden again.
    EXPECT_FALSE(text.image->gameObject().activeSelf());
}

TEST_F(FloatingTexts, DamageLivesHalfASecondAndExperienceEightTenthsOfGameTime) {
    struct Case {
        const char* name;
        bool damage;
        float timeScale;
        double gameSeconds;
    };
    const double frame = platform::HeadlessDriver::kDefaultFrameSeconds;
    // The third case separates the clocks: at speed 2 the same 0.5 game seconds pass in 0.25 real
    // seconds.
    for (const Case& c : {Case{"damage", true, 1.0f, 0.5}, Case{"exp", false, 1.0f, 0.8},
                          Case{"damage at speed 2", true, 2.0f, 0.5}}) {
        SCOPED_TRACE(c.name);
        // The scale is set in every round, before the spawn, so that no case runs at the speed of
        // the one before.
        platform::Time::SetTimeScale(c.timeScale);
        FloatingText& text = Next();
        const double realStart = platform::Time::realTime();
        if (c.damage) {
            world.effects().SpawnDamageText(Vec3{0.0f}, 1.0f);
        } else {
            world.effects().SpawnExpText(Vec3{0.0f}, 1.0f);
        }
        const double lived = LifetimeOf(text);
        // The 32-bit timeline ends a hair after its nominal end, and the
        // routine sees it in the next frame: at most two frames late.
        EXPECT_GT(lived, c.gameSeconds);
        // One frame covers timeScale times as much game time, so the allowance grows with the
        // speed; the real-time limit below needs no such factor.
        EXPECT_LE(lived, c.gameSeconds + 2.0 * frame * c.timeScale + 1e-6);
        const double real = platform::Time::realTime() - realStart;
        EXPECT_GT(real, c.gameSeconds / c.timeScale);
        EXPECT_LE(real, c.gameSeconds / c.timeScale + 2.0 * frame + 1e-6);
    }
}

TEST_F(OneFloatingText, TheTextPopsInRestsThenRisesTwoUnitsAsItFades) {
    FloatingText& text = Next();
    world.effects().SpawnExpText(Vec3{1.0f, 3.0f, 2.0f}, 1.0f);
    GameObject& group = text.canvasGroup->gameObject();
    // No frame has run yet: the spawn itself sets the group to zero, so the text never flashes at
    // full size before it pops in.
    EXPECT_EQ(group.transform().LocalScale(), Vec3{0.0f});

    world.driver.StepGameSeconds(0.4);  // resting at full size
    EXPECT_NEAR(group.transform().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(text.canvasGroup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(text.transform().Position().y, 3.0f);

    // This makes 0.65 s in all, inside the 0.8 s life, so the text is caught part of the way up.
    world.driver.StepGameSeconds(0.25);  // rising and fading
    EXPECT_GT(text.transform().Position().y, 3.0f);
    EXPECT_LT(text.canvasGroup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(text.transform().Position().x, 1.0f);
    EXPECT_FLOAT_EQ(text.transform().Position().z, 2.0f);

    // The total of 0.95 s is past the end of the life.
    world.driver.StepGameSeconds(0.3);
    ASSERT_TRUE(IsFree(text));
    // The start height 3 plus the rise of 2 gives 5. The return leaves the root where it stopped,
    // so the next spawn has to place it anew.
    EXPECT_FLOAT_EQ(text.transform().Position().y, 5.0f);
    // Cleared for the next use.
    EXPECT_EQ(text.textObj->text, "");
    EXPECT_FLOAT_EQ(text.canvasGroup->alpha(), 1.0f);
}

TEST_F(OneFloatingText, AReusedObjectStartsOpaqueAtScaleZeroWhateverItsLastUseLeft) {
    FloatingText& text = Next();
    // These three values stand for an earlier use that ended untidily; the spawn has to overwrite
    // them without relying on the cleanup at return.
    text.canvasGroup->SetAlpha(0.3f);
    text.canvasGroup->gameObject().transform().SetLocalScale(Vec3{4.0f});
    text.textObj->text = "stale";

    world.effects().SpawnDamageText(Vec3{0.0f}, 12.0f);
    // Checked before any frame is stepped, so the spawn call itself must have reset the object,
    // not the animation.
    EXPECT_FLOAT_EQ(text.canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(text.canvasGroup->gameObject().transform().LocalScale(), Vec3{0.0f});
    EXPECT_EQ(text.textObj->text, "12");
}

TEST_F(FloatingTexts, ATextFacesAsTheMainCameraDidWhenPlaced) {
    GameObject& cameraObject = world.scene().CreateObject("Main Camera");
    const platform::Quat view = platform::EulerDegrees(Vec3{30.0f, 45.0f, 0.0f});
    cameraObject.transform().SetRotation(view);
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    // The message for a missing camera speaks of the main one, so the camera needs this mark to
    // count.
    camera.SetTaggedMain(true);

    FloatingText& text = Next();
    world.effects().SpawnDamageText(Vec3{0.0f}, 1.0f);
    // The text copies the camera's rotation and does not turn toward its position, which keeps it
    // parallel to the screen.
    EXPECT_LT(platform::AngleDegrees(text.transform().Rotation(), view), 0.01f);
    // It keeps that rotation when the camera turns later.
    cameraObject.transform().SetRotation(platform::kIdentityRotation);
    // Five frames give a text that tracked the camera the chance to turn; the rotation must still
    // be the one from the spawn.
    world.driver.StepFrames(5);
    EXPECT_LT(platform::AngleDegrees(text.transform().Rotation(), view), 0.01f);
}

TEST_F(FloatingTexts, WithoutACameraTextsFaceTheWorldForwardAndSaySoOnce) {
    FloatingText& first = Next();
    world.effects().SpawnDamageText(Vec3{0.0f}, 1.0f);
    // The pool of two serves both spawns, so each one really places a text and has its own
    // occasion to warn.
    world.effects().SpawnDamageText(Vec3{0.0f}, 1.0f);
    EXPECT_LT(platform::AngleDegrees(first.transform().Rotation(), platform::kIdentityRotation),
              0.01f);
    std::size_t warnings = 0;
    for (const auto& line : world.log.Lines()) {
        // Lines are counted by their exact wording, because a plain search of the log could not
        // tell one warning from two.
        if (line.text == "There is no main camera; floating texts face the world forward")
            ++warnings;
    }
    EXPECT_EQ(warnings, 1u);
}

TEST(FloatingTextsWithoutPool, NothingIsShownAndAnErrorSaysWhy) {
    // The pooler exists but its list is empty, so the lookup of the kind is what fails.
    EffectsTestScene world({}, true);
    world.effects().SpawnDamageText(Vec3{0.0f}, 1.0f);
    EXPECT_TRUE(world.log.Contains(platform::LogLevel::Error,
                                   "There is no pool with [FloatingText] object type"));
}

}  // namespace
