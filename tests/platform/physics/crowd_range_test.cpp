/*
 * Runs the same scripted scene in two engines, one hearing the hero through CrowdRange and the
 * other through trigger SphereColliders, and requires equal logs. Build sets up each side; then
 * every frame places the hero, applies the case's `before` change and steps the engine, first for
 * one side and then for the other. EntryLog components append to the list of their own side, and
 * the lists are compared once, after the last frame. Two further tests look at a range by itself,
 * without a mover and with a listener that disables it.
 */
#include "platform/physics/crowd_range.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "physics_scene.h"
#include "platform/physics/character_mover.h"

namespace physics_test {
namespace {

// Runs `work` in phase 7, after the crowd has stepped.
class AfterTheCrowd final : public SceneService {
public:
    explicit AfterTheCrowd(Scene& /*scene*/) {}
    std::span<const ServiceStep> Steps() const override {
        // Static, because the returned span only points at the array, which has to outlive the
        // call.
        static constexpr ServiceStep kSteps[] = {{FramePhase::Tweens, 0}};
        return kSteps;
    }
    void Step(FramePhase /*phase*/, const FrameClock& /*clock*/) override {
        if (work) work();
    }
    std::function<void()> work;
};

constexpr int kHeroLayer = 1;
constexpr int kCrowdLayer = 2;

// A crowd of movers, each with a range on a child object, and a hero (a
// capsule) with a cart (a box) that drive through them. One scene gives the
// ranges as crowd ranges, the other as trigger spheres: what their objects
// hear, and when, must be the same.
struct RangeCase {
    const char* name;
    int crowd = 6;
    // Changes made before frame f's step (moves, switches), on either scene.
    std::function<void(Scene&, int f)> before;
    int frames = 90;
};
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class RangeAgainstTrigger : public ::testing::TestWithParam<RangeCase> {
protected:
    struct Side {
        Engine engine;
        HeadlessDriver driver{engine};
        std::vector<Entry> entries;
    };

    static void Build(Side& side, bool crowdRange, int crowd) {
        Scene& scene = side.engine.scene();
        GameObject& hero = scene.CreateObject("hero");
        hero.SetLayer(kHeroLayer);
        hero.transform().SetPosition(Vec3{-8.0f, 0.0f, 0.0f});
        hero.AddComponent<CapsuleCollider>(0.4f, 1.8f, Vec3{0.0f, 0.9f, 0.0f});
        // The cart is the hero's child, so placing the hero carries it along, 1.5 behind on the
        // way in +x.
        GameObject& cart = scene.CreateObject("cart", &hero);
        cart.SetLayer(kHeroLayer);
        cart.transform().SetLocalPosition(Vec3{-1.5f, 0.0f, 0.0f});
        cart.AddComponent<BoxCollider>(Vec3{1.6f, 1.4f, 1.2f}, Vec3{0.0f, 0.7f, 0.0f});
        for (int i = 0; i < crowd; ++i) {
            GameObject& root = scene.CreateObject("m" + std::to_string(i));
            root.SetLayer(kCrowdLayer);
            // Scaled, as monsters of several sizes are: the range scales too.
            root.transform().SetLocalScale(Vec3{0.8f + 0.1f * static_cast<float>(i % 4)});
            // Six members stand at x = -3 to 4.5, alternately at z = 1 and z = -1.6, so the hero's
            // way along z = 0 leads between them.
            root.transform().SetPosition(
                Vec3{1.5f * static_cast<float>(i) - 3.0f, 0.0f, (i % 2 == 0 ? 1.0f : -1.6f)});
            root.AddComponent<CapsuleCollider>(0.4f, 1.6f, Vec3{0.0f, 0.8f, 0.0f});
            root.AddComponent<CharacterMover>(0.4f, 1.6f, Vec3{0.0f, 0.8f, 0.0f});
            GameObject& range = scene.CreateObject("r" + std::to_string(i), &root);
            range.SetLayer(kCrowdLayer);
            range.AddComponent<EntryLog>(&side.entries);
            const float radius = 1.0f + 0.2f * static_cast<float>(i % 3);
            if (crowdRange) {
                // The mask lets only the hero's layer through, which keeps out the crowd's own
                // capsules, the parent's among them. The trigger sphere needs the same mask for
                // the logs to be comparable.
                range.AddComponent<CrowdRange>(radius).SetLayerMask(LayerBit(kHeroLayer));
            } else {
                auto& sphere = range.AddComponent<SphereCollider>(radius);
                sphere.SetIsTrigger(true);
                sphere.SetLayerMask(LayerBit(kHeroLayer));
            }
        }
        side.driver.StepFrames(1);
    }

    Side ranges;
    Side triggers;
};

TEST_P(RangeAgainstTrigger, EntersInTheSameOrderOnTheSameFrames) {
    const RangeCase& c = GetParam();
    Build(ranges, true, c.crowd);
    Build(triggers, false, c.crowd);
    for (int f = 0; f < c.frames; ++f) {
        for (Side* side : {&ranges, &triggers}) {
            Scene& scene = side->engine.scene();
            // The hero drives along x, to and fro, so ranges are entered again.
            GameObject* hero = scene.FindObject("hero");
            // x goes from -8 to 6.75 in 60 frames and then starts at -8 again, so 90 frames give
            // one full pass and part of a second, up to x = -0.75.
            const float x = -8.0f + 0.25f * static_cast<float>(f % 60);
            hero->transform().SetPosition(Vec3{x, 0.0f, 0.0f});
            if (c.before) c.before(scene, f);
            side->driver.StepFrames(1);
        }
    }
    // Without this check, two empty logs would count as agreement.
    EXPECT_FALSE(triggers.entries.empty());
    EXPECT_EQ(ranges.entries, triggers.entries);
}

std::vector<RangeCase> RangeCases() {
    std::vector<RangeCase> cases;
    cases.push_back({"HeroDrivesThrough", 6, nullptr});
    // Each member heads for z = 0 for 15 frames and back for 15, so 0.08 a frame makes a swing of
    // up to 1.2. The crowd size of 8 has to match the loop, which looks each member up by name.
    cases.push_back({"MembersWalkIntoTheHero", 8, [](Scene& scene, int f) {
                         for (int i = 0; i < 8; ++i) {
                             GameObject* root = scene.FindObject("m" + std::to_string(i));
                             const float side = i % 2 == 0 ? -1.0f : 1.0f;
                             root->GetComponent<CharacterMover>()->Move(
                                 Vec3{0.0f, 0.0f, side * (f % 30 < 15 ? 0.08f : -0.08f)});
                         }
                     }});
    cases.push_back({"RangesSwitchedOffAndOn", 6, [](Scene& scene, int f) {
                         // The even-numbered ranges flip at f = 5, 15, 25 and so on, while the odd
                         // ones are left alone. The lookup by name has to find a switched-off
                         // object too, or the flip back would fail.
                         if (f % 10 != 5) return;
                         for (int i = 0; i < 6; i += 2) {
                             GameObject* range = scene.FindObject("r" + std::to_string(i));
                             range->SetActive(!range->activeSelf());
                         }
                     }});
    cases.push_back({"AMemberPlacedByHand", 3, [](Scene& scene, int f) {
                         if (f != 20) return;
                         // Placed by hand, not by a move: the range follows it.
                         GameObject* first = scene.FindObject("m0");
                         // At f = 20 the hero is at x = -3, level with the old place of m0; it
                         // draws level with the new one, x = 2, at f = 40.
                         first->transform().SetPosition(Vec3{2.0f, 0.0f, 0.5f});
                     }});
    cases.push_back(
        {"MembersPlacedAfterTheCrowdStep", 6, [](Scene& scene, int f) {
             if (f != 0) return;
             // As a tween does: placed and scaled between the crowd step
             // and trigger entry.
             scene.Service<AfterTheCrowd>().work = [&scene] {
                 const std::int64_t frame = Time::frameCount();
                 for (int i = 1; i < 6; i += 2) {
                     Transform& root = scene.FindObject("m" + std::to_string(i))->transform();
                     // Leaps to and fro, farther than any slack of the grid.
                     const bool near = (frame + i) % 8 < 4;
                     // For i = 1, frames 7 to 10 put the member at z = 0.3 and frames 11 to 14 at
                     // z = 4.5, so it changes place every four frames.
                     root.SetPosition(Vec3{root.Position().x, 0.0f, near ? 0.3f : 4.5f});
                     root.SetLocalScale(Vec3{near ? 1.3f : 0.9f});
                 }
             };
         }});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeAgainstTrigger, ::testing::ValuesIn(RangeCases()), CaseName{});

using CrowdRangeScene = PhysicsScene;

TEST_F(CrowdRangeScene, WithoutAMoverItNoticesNothing) {
    // Hero and range share one spot, well within the radius of 2, so distance cannot be why
    // nothing is heard.
    GameObject& hero = Place("hero", Vec3{0.0f}, kHeroLayer);
    hero.AddComponent<CapsuleCollider>();
    GameObject& lone = Place("lone", Vec3{0.0f}, kCrowdLayer);
    lone.AddComponent<EntryLog>(&entries);
    lone.AddComponent<CrowdRange>(2.0f);
    Step(3);
    EXPECT_TRUE(entries.empty());
}

TEST_F(CrowdRangeScene, AListenerThatSwitchesTheRangeOffStopsTheRest) {
    GameObject& hero = Place("hero", Vec3{0.0f}, kHeroLayer);
    hero.AddComponent<CapsuleCollider>();
    GameObject& member = Place("member", Vec3{0.5f, 0.0f, 0.0f}, kCrowdLayer);
    member.AddComponent<CharacterMover>();
    member.AddComponent<CrowdRange>(1.0f);
    EntryLog& first = member.AddComponent<EntryLog>(&entries);
    // The second log writes to the same list, so if it were told as well, a second entry would
    // show it.
    member.AddComponent<EntryLog>(&entries);
    first.onEntered = [&](Collider&) { member.GetComponent<CrowdRange>()->SetEnabled(false); };
    Step();
    EXPECT_EQ(entries, (std::vector<Entry>{{"member", "hero", 1}}));
}

}  // namespace
}  // namespace physics_test
