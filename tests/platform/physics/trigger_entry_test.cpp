/*
 * Checks when a trigger collider reports that another collider has entered it. The tests place
 * colliders in the fixture's scene, move, switch or re-layer them, then call Step to run frames.
 * What the listeners hear collects in the fixture's shared entries list as trigger name, other
 * name and frame number, and the tests compare that list. A change made between steps shows up in
 * entries only after the next Step, so an expected frame number follows from the steps taken so
 * far. Later tests change the world from inside a listener, or use the bodies of crowd members.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "physics_scene.h"
#include "platform/core/ref.h"
#include "platform/physics/character_mover.h"
#include "platform/routine/routine.h"

namespace physics_test {
namespace {

using TriggerEntry = PhysicsScene;

TEST_F(TriggerEntry, EntersOnceStaysQuietAndEntersAgainAfterLeaving) {
    Sphere("zone", Vec3{0.0f}, 1.0f, true);
    SphereCollider& walker = Sphere("walker", Vec3{5.0f, 0.0f, 0.0f}, 0.5f, false);
    Step();
    EXPECT_TRUE(entries.empty());

    // The radii 1.0 and 0.5 overlap up to a centre distance of 1.5, so 1.2 is inside and the
    // earlier 5.0 was outside.
    walker.transform().SetPosition(Vec3{1.2f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(entries, (std::vector<Entry>{{"zone", "walker", 2}}));

    Step(5);
    EXPECT_EQ(entries.size(), 1u) << "staying inside is not a new entry";

    walker.transform().SetPosition(Vec3{5.0f, 0.0f, 0.0f});
    Step();
    walker.transform().SetPosition(Vec3{0.0f, 0.5f, 0.0f});
    Step();
    // Frame 1 was outside, 2 entered, 3 to 7 stayed inside, 8 was outside and 9 inside again,
    // hence the 9 below. ASSERT stops the test here if the list is too short for entries[1].
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1], (Entry{"zone", "walker", 9}));
}

TEST_F(TriggerEntry, TouchingCountsAsOverlapping) {
    Sphere("zone", Vec3{0.0f}, 1.0f, true);
    // The centre distance equals the sum of the radii, 1.0 + 0.5. These values are exact in float,
    // so the test meets true equality and not a rounded near miss.
    Sphere("walker", Vec3{1.5f, 0.0f, 0.0f}, 0.5f, false);
    Step();
    EXPECT_EQ(entries.size(), 1u);
}

// --- switched off and on ---

enum class Switch { Object, Component };
// Which collider of the pair is switched. Either one must make the pair count as new when it
// returns.
enum class Side { Trigger, Other };

struct SwitchCase {
    const char* name;
    Side side;
    Switch how;
    // When false, the collider goes off and on between two steps, so no step sees it missing. The
    // pair must still be entered again.
    bool stepWhileOff;
};
// GoogleTest finds this overload by argument type and prints the case's name in messages instead
// of its raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class TriggerSwitch : public PhysicsScene, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TriggerSwitch, SwitchingOffAndOnEntersAgain) {
    const SwitchCase& c = GetParam();
    SphereCollider& zone = Sphere("zone", Vec3{0.0f}, 1.0f, true);
    SphereCollider& walker = Sphere("walker", Vec3{0.5f, 0.0f, 0.0f}, 0.5f, false);
    Step();
    ASSERT_EQ(entries.size(), 1u);

    SphereCollider& target = c.side == Side::Trigger ? zone : walker;
    // Reaches the collider either through its whole object or through the component alone; both
    // routes must unregister it.
    const auto set = [&](bool on) {
        if (c.how == Switch::Object) {
            target.gameObject().SetActive(on);
        } else {
            target.SetEnabled(on);
        }
    };
    set(false);
    // Checked before any step runs: switching off takes the collider out at once, not at the next
    // step.
    EXPECT_FALSE(target.IsRegistered());
    if (c.stepWhileOff) {
        Step(2);
        EXPECT_EQ(entries.size(), 1u) << "nothing is entered while switched off";
    }
    set(true);
    Step();
    // The pair overlapped before and after and nothing moved, so the second entry comes from the
    // switching alone. The three further steps must add none.
    EXPECT_EQ(entries.size(), 2u);
    Step(3);
    EXPECT_EQ(entries.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerSwitch,
    ::testing::Values(SwitchCase{"TriggerObject", Side::Trigger, Switch::Object, true},
                      SwitchCase{"OtherObject", Side::Other, Switch::Object, true},
                      SwitchCase{"TriggerCollider", Side::Trigger, Switch::Component, true},
                      SwitchCase{"OtherCollider", Side::Other, Switch::Component, true},
                      SwitchCase{"TriggerObjectWithinAFrame", Side::Trigger, Switch::Object, false},
                      SwitchCase{"OtherObjectWithinAFrame", Side::Other, Switch::Object, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TriggerEntry, LeavingWhileSwitchedOffAndComingBackOutsideEntersNothing) {
    Sphere("zone", Vec3{0.0f}, 1.0f, true);
    SphereCollider& walker = Sphere("walker", Vec3{0.5f, 0.0f, 0.0f}, 0.5f, false);
    Step();
    walker.gameObject().SetActive(false);
    // Moved while inactive, from 0.5 to 9.0 away. Coming back must use the new place and not the
    // overlap that held when the walker was switched off.
    walker.transform().SetPosition(Vec3{9.0f, 0.0f, 0.0f});
    Step();
    walker.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(entries.size(), 1u);
}

// --- layers and masks ---

struct LayerCase {
    const char* name;
    int zoneLayer;
    // The layers the zone accepts. A pair counts only if each collider's mask holds the other's
    // layer, so one refusing mask is enough to block it.
    LayerMask zoneMask;
    int otherLayer;
    LayerMask otherMask;
    // With two triggers each side hears the other, which gives two entries for one pair.
    bool otherIsTrigger;
    std::vector<std::string> heard;  // objects that hear an entry, in order
};
void PrintTo(const LayerCase& c, std::ostream* out) { *out << c.name; }

class TriggerLayers : public PhysicsScene, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TriggerLayers, BothMasksMustHoldTheOtherLayer) {
    const LayerCase& c = GetParam();
    SphereCollider& zone = Sphere("zone", Vec3{0.0f}, 1.0f, true, c.zoneLayer);
    zone.SetLayerMask(c.zoneMask);
    SphereCollider& other =
        Sphere("other", Vec3{0.5f, 0.0f, 0.0f}, 0.5f, c.otherIsTrigger, c.otherLayer);
    other.SetLayerMask(c.otherMask);
    Step();
    std::vector<std::string> heard;
    // Keeps only the trigger names. Their order still matters, because the comparison below is
    // between vectors: zone, placed first, is expected before other.
    for (const Entry& entry : entries) heard.push_back(entry.trigger);
    EXPECT_EQ(heard, c.heard);
}

// In OtherMaskLacksZone the zone on layer 3 accepts everything, but the other's mask holds only
// layer 5, so nothing is heard. BothHoldEachOther uses the narrowest masks that still work, 5 on
// one side and 3 on the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerLayers,
    ::testing::Values(
        LayerCase{"DefaultsInteract", 0, kAllLayers, 0, kAllLayers, false, {"zone"}},
        LayerCase{"ZoneMaskHoldsOther", 3, MaskOf({5}), 5, kAllLayers, false, {"zone"}},
        LayerCase{"ZoneMaskLacksOther", 3, MaskOf({4}), 5, kAllLayers, false, {}},
        LayerCase{"OtherMaskLacksZone", 3, kAllLayers, 5, MaskOf({5}), false, {}},
        LayerCase{"BothHoldEachOther", 3, MaskOf({5}), 5, MaskOf({3}), false, {"zone"}},
        LayerCase{"EmptyMask", 0, 0u, 0, kAllLayers, false, {}},
        LayerCase{"BothTriggersBothHear", 0, kAllLayers, 0, kAllLayers, true, {"zone", "other"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TriggerEntry, TwoSolidCollidersEnterNothing) {
    Sphere("a", Vec3{0.0f}, 1.0f, false);
    // The spheres overlap deeply, 0.5 apart with radii adding up to 2.0, so only the absence of a
    // trigger keeps the list empty.
    Sphere("b", Vec3{0.5f, 0.0f, 0.0f}, 1.0f, false);
    Step();
    EXPECT_TRUE(entries.empty());
}

TEST_F(TriggerEntry, CollidersOfOneObjectDoNotEnterEachOther) {
    SphereCollider& zone = Sphere("zone", Vec3{0.0f}, 1.0f, true);
    // The box is centred on the same object as the trigger sphere, so the two overlap; sharing an
    // object is what rules the pair out.
    zone.gameObject().AddComponent<BoxCollider>(Vec3{1.0f});
    Step();
    EXPECT_TRUE(entries.empty());
}

TEST_F(TriggerEntry, ChangingALayerSoThePairQualifiesEntersIt) {
    SphereCollider& zone = Sphere("zone", Vec3{0.0f}, 1.0f, true, 1);
    zone.SetLayerMask(MaskOf({2}));
    SphereCollider& other = Sphere("other", Vec3{0.5f, 0.0f, 0.0f}, 0.5f, false, 7);
    Step();
    EXPECT_TRUE(entries.empty());
    // Neither object moves. Layer 7 is outside the zone's mask and layer 2 is in it, so the layer
    // change alone has to bring the pair up for a new check.
    other.gameObject().SetLayer(2);
    Step();
    EXPECT_EQ(entries.size(), 1u);
}

// --- timing and order ---

// Moves its object onto `target` from a routine, a frame after it starts.
class RoutineMover final : public Component {
public:
    explicit RoutineMover(Vec3 target) : _target(target) {}
    // Stays -1 until the routine has moved the object, so the test can tell a move that did not
    // happen from one in a real frame.
    std::int64_t movedFrame = -1;

protected:
    void OnFirstFrame() override { StartRoutine(MoveLater(_target)); }

private:
    // Runs up to co_await when started and goes on in the next frame, where it notes the frame
    // number just before moving.
    Routine MoveLater(Vec3 target) {
        co_await Wait::NextFrame();
        movedFrame = Time::frameCount();
        transform().SetPosition(target);
    }
    Vec3 _target;
};

TEST_F(TriggerEntry, AMoveMadeByARoutineIsEnteredInTheSameFrame) {
    Sphere("zone", Vec3{0.0f}, 1.0f, true);
    SphereCollider& bolt = Sphere("bolt", Vec3{10.0f, 0.0f, 0.0f}, 0.2f, false);
    auto& mover = bolt.gameObject().AddComponent<RoutineMover>(Vec3{0.5f, 0.0f, 0.0f});
    // Three frames leave room for the start, the one-frame wait and the move.
    Step(3);
    ASSERT_GT(mover.movedFrame, 0);
    ASSERT_EQ(entries.size(), 1u);
    // Equal frames mean that routines run before the physics step within a frame. With the order
    // reversed, the entry would carry a later frame than the move.
    EXPECT_EQ(entries[0].frame, mover.movedFrame);
}

TEST_F(TriggerEntry, EntriesFollowRegistrationOrder) {
    // w2, t2, w1, t1 registered in that order; each zone overlaps both walkers
    // and the zones do not overlap each other.
    Sphere("w2", Vec3{0.0f, 0.0f, 0.1f}, 0.6f, false);
    Sphere("t2", Vec3{1.5f, 0.0f, 0.0f}, 1.0f, true);
    Sphere("w1", Vec3{0.0f}, 0.6f, false);
    Sphere("t1", Vec3{-1.5f, 0.0f, 0.0f}, 1.0f, true);
    // The walkers are at most about 1.503 from either zone centre, within the reach of 1.6, while
    // the zones are 3.0 apart with a reach of 2.0. The expected list sorts pairs by their earlier
    // registered collider, then by the later one: w2 with t2, w2 with t1, t2 with w1, w1 with t1.
    Step();
    EXPECT_EQ(entries, (std::vector<Entry>{
                           {"t2", "w2", 1}, {"t1", "w2", 1}, {"t2", "w1", 1}, {"t1", "w1", 1}}));
}

TEST_F(TriggerEntry, EveryActiveComponentOfTheTriggerObjectHears) {
    SphereCollider& zone = Sphere("zone", Vec3{0.0f}, 1.0f, true);
    // The zone's object already has the log that the fixture gave it, so this is its second. With
    // the third one disabled, a single entry is written twice.
    auto& second = zone.gameObject().AddComponent<EntryLog>(&entries);
    auto& disabled = zone.gameObject().AddComponent<EntryLog>(&entries);
    disabled.SetEnabled(false);
    second.onEntered = [&](Collider& other) { EXPECT_EQ(other.gameObject().name(), "walker"); };
    Sphere("walker", Vec3{0.5f, 0.0f, 0.0f}, 0.5f, false);
    Step();
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(TriggerEntry, LastStepTimeIsTheGameTimeOfTheLatestPhysicsStep) {
    EXPECT_EQ(world().lastStepTime(), 0.0);
    Step(3);
    EXPECT_DOUBLE_EQ(world().lastStepTime(), Time::time());
    const double before = world().lastStepTime();
    // At time scale 0 game time stands still, so two more frames must leave lastStepTime as it
    // was. Back at scale 1, one frame moves it on.
    Time::SetTimeScale(0.0f);
    Step(2);
    EXPECT_DOUBLE_EQ(world().lastStepTime(), before);
    Time::SetTimeScale(1.0f);
    Step();
    EXPECT_GT(world().lastStepTime(), before);
}

// --- listeners that change the world ---

TEST_F(TriggerEntry, DestroyingTheEnteringObjectStopsItsOtherDeliveries) {
    SphereCollider& first = Sphere("first", Vec3{0.0f}, 1.0f, true);
    first.gameObject().AddComponent<EntryLog>(&entries);  // would hear it second
    Sphere("second", Vec3{0.4f, 0.0f, 0.0f}, 1.0f, true);
    SphereCollider& walker = Sphere("walker", Vec3{0.2f, 0.0f, 0.0f}, 0.3f, false);
    // Tells afterwards whether the object is gone: the reference tests false once its object has
    // been destroyed.
    const Ref<GameObject> walkerObject(walker.gameObject());
    first.gameObject().GetComponent<EntryLog>()->onEntered = [this](Collider& other) {
        // The name check is needed because the zones overlap too. Without it, the entry of second
        // would destroy that zone and the test would lose its other listener.
        if (other.gameObject().name() == "walker") scene().Destroy(other.gameObject());
    };
    Step();
    EXPECT_FALSE(walkerObject);
    // The zones still enter each other; the walker reaches only the first
    // listener of the first zone.
    std::vector<Entry> fromWalker;
    for (const Entry& entry : entries) {
        if (entry.other == "walker") fromWalker.push_back(entry);
    }
    // Left alive, the walker would be logged three times: by both logs on first and by the one on
    // second. Destroying it in the first callback must cancel the other two.
    EXPECT_EQ(fromWalker, (std::vector<Entry>{{"first", "walker", 1}}));
    Step(2);
    EXPECT_EQ(scene().FindObject("walker"), nullptr);
}

TEST_F(TriggerEntry, ATriggerThatDestroysItselfHearsNoMore) {
    SphereCollider& zone = Sphere("zone", Vec3{0.0f}, 2.0f, true);
    zone.gameObject().GetComponent<EntryLog>()->onEntered = [this, &zone](Collider&) {
        scene().Destroy(zone.gameObject());
    };
    Sphere("a", Vec3{0.5f, 0.0f, 0.0f}, 0.5f, false);
    Sphere("b", Vec3{-0.5f, 0.0f, 0.0f}, 0.5f, false);
    Step(3);
    // Both spheres are inside the zone in the same step, and a was placed before b. The zone is
    // destroyed while hearing a, so b's entry is not delivered.
    EXPECT_EQ(entries, (std::vector<Entry>{{"zone", "a", 1}}));
    // Only a and b remain; the zone's collider has left the world along with its object.
    EXPECT_EQ(world().colliderCount(), 2u);
}

TEST_F(TriggerEntry, AnObjectDeactivatedByAListenerIsEnteredAgainWhenBack) {
    SphereCollider& zone = Sphere("zone", Vec3{0.0f}, 1.0f, true);
    SphereCollider& walker = Sphere("walker", Vec3{0.5f, 0.0f, 0.0f}, 0.5f, false);
    zone.gameObject().GetComponent<EntryLog>()->onEntered = [](Collider& other) {
        other.gameObject().SetActive(false);
    };
    Step();
    EXPECT_FALSE(walker.IsRegistered());
    walker.gameObject().SetActive(true);
    Step();
    // The listener switches the walker off in both steps, so each return is a fresh entry: one in
    // the first step and one in the second.
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(TriggerEntry, AColliderMadeByAListenerIsEnteredAtTheNextStep) {
    SphereCollider& zone = Sphere("zone", Vec3{0.0f}, 1.0f, true);
    bool spawned = false;
    zone.gameObject().GetComponent<EntryLog>()->onEntered = [&](Collider& other) {
        // Limits the listener to one spawn, so the entry of the new sphere does not create
        // another.
        if (spawned || other.gameObject().name() != "walker") return;
        spawned = true;
        Sphere("spawn", Vec3{-0.5f, 0.0f, 0.0f}, 0.5f, false);
    };
    Sphere("walker", Vec3{0.5f, 0.0f, 0.0f}, 0.5f, false);
    Step();
    // The spawned sphere already overlaps the zone during step 1, yet it must not join the step
    // that is delivering entries. It is heard in step 2.
    EXPECT_EQ(entries, (std::vector<Entry>{{"zone", "walker", 1}}));
    Step();
    EXPECT_EQ(entries.back(), (Entry{"zone", "spawn", 2}));
}

// --- bodies of crowd members, found through the crowd ---

// A member's body reaching out from its mover: the trigger must hear of it
// where the body is, however far that lies from the mover's own capsule.
struct CrowdBodyCase {
    const char* name;
    Vec3 scale{1.0f};
    // Adds the collider under test to the member, after the mover is there and the scale is set.
    std::function<void(GameObject&)> addBody;
    Vec3 zone{0.0f};  // where a 0.5 m trigger sphere stands
    bool enters = true;
};
void PrintTo(const CrowdBodyCase& c, std::ostream* out) { *out << c.name; }

class CrowdBodyEntry : public PhysicsScene, public ::testing::WithParamInterface<CrowdBodyCase> {};

TEST_P(CrowdBodyEntry, IsEnteredWhereTheBodyIs) {
    const CrowdBodyCase& c = GetParam();
    // Others in the crowd, so that its grid is a real one.
    for (int i = 0; i < 12; ++i) {
        // These stand at x from -20 to -3.5 and z = -10, far from every zone used in the cases, so
        // they fill the crowd without adding entries.
        GameObject& other = Place("other" + std::to_string(i),
                                  Vec3{-20.0f + 1.5f * static_cast<float>(i), 0.0f, -10.0f});
        other.AddComponent<CharacterMover>(0.4f, 1.6f, Vec3{0.0f, 0.8f, 0.0f});
        other.AddComponent<CapsuleCollider>(0.4f, 1.6f, Vec3{0.0f, 0.8f, 0.0f});
    }
    GameObject& member = Place("member", Vec3{0.0f});
    member.transform().SetLocalScale(c.scale);
    member.AddComponent<CharacterMover>(0.4f, 1.6f, Vec3{0.0f, 0.8f, 0.0f});
    c.addBody(member);
    // Makes sure that the case tests the intended path: a body not tied to the crowd could be
    // found some other way and pass without proving anything.
    ASSERT_TRUE(member.GetComponent<Collider>()->IsCrowdBody());
    Sphere("zone", c.zone, 0.5f, true);
    Step();
    if (c.enters) {
        EXPECT_EQ(entries, (std::vector<Entry>{{"zone", "member", 1}}));
    } else {
        EXPECT_TRUE(entries.empty());
    }
}

std::vector<CrowdBodyCase> CrowdBodyCases() {
    // The capsule's radius 0.4 plus the zone's 0.5 gives a reach of 0.9 sideways, so a zone at x =
    // 0.8 is entered and one at 1.0 is missed.
    const auto twin = [](GameObject& o) {
        o.AddComponent<CapsuleCollider>(0.4f, 1.6f, Vec3{0.0f, 0.8f, 0.0f});
    };
    // A long box reaching 4 m ahead of the mover.
    const auto lance = [](GameObject& o) {
        // Centred at z = 2 with length 4, the box spans z from 0 to 4. The zone's radius extends
        // that to 4.5, so 4.3 enters and 4.6 does not.
        o.AddComponent<BoxCollider>(Vec3{0.4f, 0.4f, 4.0f}, Vec3{0.0f, 0.8f, 2.0f});
    };
    // Scale 2 doubles both offset and radius: the centre comes to (6, 1.6, 0) and the radius to 3.
    // With the zone's 0.5 the reach ends at x = 9.5, between the cases at 9.2 and 9.6.
    const auto ball = [](GameObject& o) {
        o.AddComponent<SphereCollider>(1.5f, Vec3{3.0f, 0.8f, 0.0f});
    };
    // Each body has a hit and a near miss just either side of its edge, so a search area that is
    // too small fails the first and a loose overlap test fails the second.
    return {
        {"TheMoversOwnCapsule", Vec3{1.0f}, twin, Vec3{0.8f, 0.8f, 0.0f}},
        {"TheMoversOwnCapsuleMissed", Vec3{1.0f}, twin, Vec3{1.0f, 0.8f, 0.0f}, false},
        {"ALongBoxAtItsFarEnd", Vec3{1.0f}, lance, Vec3{0.0f, 0.8f, 4.3f}},
        {"ALongBoxPastItsEnd", Vec3{1.0f}, lance, Vec3{0.0f, 0.8f, 4.6f}, false},
        {"AnOffsetBallScaledUp", Vec3{2.0f}, ball, Vec3{9.2f, 1.6f, 0.0f}},
        {"AnOffsetBallScaledUpMissed", Vec3{2.0f}, ball, Vec3{9.6f, 1.6f, 0.0f}, false},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, CrowdBodyEntry, ::testing::ValuesIn(CrowdBodyCases()), CaseName{});

}  // namespace
}  // namespace physics_test
