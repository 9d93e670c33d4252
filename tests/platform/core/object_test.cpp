/*
 * Covers the life of objects and components: creation, activation, the first frame, destruction
 * and the reuse of memory, then look-up by kind and by name. Most tests attach a Probe, which
 * writes its lifecycle calls to a Journal and offers hooks that change the scene in the middle of
 * a step. The journal or a list of indices is then compared with the expected sequence.
 * Destruction has two stages here: handles read empty at once, and the memory is released when a
 * frame is run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/time/headless_driver.h"

using namespace platform;

namespace {

// Holds one "who:what" line per call, so one list shows the order across several components.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + ":" + what); }
};

// Frame calls are counted but not journalled, so the last line of the journal stays the last
// lifecycle call however many frames have run.
class Probe final : public Component {
public:
    Probe(Journal* journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    int frames = 0;
    std::function<void(Probe&)> onFrame;
    std::function<void(Probe&)> onCreated;

protected:
    void OnCreated() override {
        // Written before the hook runs, so a component that the hook adds is journalled after this
        // one.
        _journal->Add(_tag, "created");
        if (onCreated) onCreated(*this);
    }
    void OnActivated() override { _journal->Add(_tag, "activated"); }
    void OnDeactivated() override { _journal->Add(_tag, "deactivated"); }
    void OnFirstFrame() override { _journal->Add(_tag, "first"); }
    void OnFrame() override {
        // Counted before the hook, so a hook that reads frames sees 1 during the first call.
        ++frames;
        if (onFrame) onFrame(*this);
    }
    void OnDestroyed() override { _journal->Add(_tag, "destroyed"); }

private:
    // Not owned. The tests declare the journal before the engine, so it is destroyed later and can
    // still take calls made while the engine goes down.
    Journal* _journal;
    std::string _tag;
};

TEST(Lifecycle, TemplateCreatesEveryComponentBeforeActivatingAny) {
    Journal journal;
    const ObjectTemplate recipe("pair", [&journal](GameObject& root) {
        root.AddComponent<Probe>(&journal, "a");
        auto& child = root.scene().CreateObject("child", &root);
        // Added after the root's component, yet its creation must be journalled before the root's
        // activation: activation waits for the whole recipe.
        child.AddComponent<Probe>(&journal, "b");
    });
    Engine engine;
    engine.scene().Instantiate(recipe);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"a:created", "b:created", "a:activated", "b:activated"}));
}

TEST(Lifecycle, ActivationCallsPairUpAndFollowTheParent) {
    Journal journal;
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Probe>(&journal, "c");
    // Drops the lines from setting up, leaving just what the switches below cause.
    journal.lines.clear();

    parent.SetActive(false);
    parent.SetActive(false);
    child.SetActive(false);  // already inactive through the parent: no call
    parent.SetActive(true);  // child still off by itself
    child.SetActive(true);
    // Five switches give two calls, because a call is made when the effective state changes, not
    // when a flag is set.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c:deactivated", "c:activated"}));
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST(Lifecycle, FirstFrameWaitsUntilTheComponentIsActive) {
    Journal journal;
    Engine engine;
    HeadlessDriver driver(engine);
    GameObject& object = engine.scene().CreateObject("late");
    // Switched off before the component is added, so the component starts its life inactive and
    // its first frame is held back.
    object.SetActive(false);
    Probe& probe = object.AddComponent<Probe>(&journal, "p");
    driver.StepFrames(2);
    EXPECT_EQ(probe.frames, 0);
    object.SetActive(true);
    driver.StepFrames(1);
    EXPECT_EQ(journal.lines.back(), "p:first");
    EXPECT_EQ(probe.frames, 1);
}

TEST(Destroy, RefReadsEmptyRightAfterDestroyAndMemoryGoesAtFrameEnd) {
    Journal journal;
    Engine engine;
    HeadlessDriver driver(engine);
    Scene& scene = engine.scene();
    GameObject& object = scene.CreateObject("doomed");
    GameObject& child = scene.CreateObject("child", &object);
    Probe& probe = child.AddComponent<Probe>(&journal, "p");
    Ref<GameObject> objectRef(object);
    Ref<Probe> probeRef(probe);
    // A handle converted to a base type must go empty together with the one it was made from.
    Ref<Component> asBase = probeRef;

    // Destroying the parent takes the child and its component along, and OnDestroyed has already
    // run when the call returns.
    scene.Destroy(object);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(journal.lines.back(), "p:destroyed");
    EXPECT_EQ(scene.FindObject("doomed"), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);

    // The reference can still be used here because no frame has run since the first destroy; after
    // the step below it would dangle.
    scene.Destroy(object);  // a second call does nothing
    driver.StepFrames(1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "p:destroyed"), 1);
}

// The scene hands a released object's memory to the next object made, so an
// old handle and a raw pointer kept past the frame point at the new object's
// address: the handle must still read empty, and the new object must start
// with nothing of the old one (links, placement, components).
TEST(Destroy, AReusedSlotDoesNotAliasTheDestroyedObject) {
    Journal journal;
    Engine engine;
    HeadlessDriver driver(engine);
    Scene& scene = engine.scene();
    // Builds keeper with doomed and after below it, and inner with innerChild below doomed. The
    // state set next is all away from the defaults, so anything left over in a reused slot would
    // show.
    GameObject& keeper = scene.CreateObject("keeper");
    GameObject& doomed = scene.CreateObject("doomed", &keeper);
    GameObject& inner = scene.CreateObject("inner", &doomed);
    scene.CreateObject("innerChild", &inner);
    GameObject& after = scene.CreateObject("after", &keeper);
    Probe& probe = inner.AddComponent<Probe>(&journal, "p");
    doomed.SetActive(false);
    doomed.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    inner.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    const Ref<GameObject> doomedRef(doomed);
    const Ref<GameObject> innerRef(inner);
    const Ref<Probe> probeRef(probe);
    // Kept as bare addresses for the comparison below and not dereferenced after the release.
    const GameObject* doomedAt = &doomed;
    const GameObject* innerAt = &inner;
    // A reused slot must not repeat an old version, or a reader comparing versions would take the
    // new placement for one it already knows.
    const std::uint64_t innerVersion = inner.transform().PlacementVersion();

    scene.Destroy(doomed);
    // The memory is given back during the frame; without this step the new objects could not land
    // in the old slots.
    driver.StepFrames(1);
    GameObject& reborn = scene.CreateObject("reborn", &keeper);
    GameObject& rebornInner = scene.CreateObject("rebornInner", &reborn);
    // The case needs the old memory in use again: the tree made again takes
    // the freed slots in their old order.
    ASSERT_EQ(&reborn, doomedAt);
    ASSERT_EQ(&rebornInner, innerAt);

    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(innerRef);
    EXPECT_FALSE(probeRef);
    // Both handles lead to the same address, so equality has to tell the two objects apart by more
    // than that.
    EXPECT_FALSE(doomedRef == Ref<GameObject>(reborn));
    EXPECT_TRUE(Ref<GameObject>(reborn));
    EXPECT_TRUE(reborn.activeSelf());
    EXPECT_TRUE(rebornInner.activeInHierarchy());
    EXPECT_TRUE(rebornInner.components().empty());
    EXPECT_TRUE(rebornInner.transform().children().empty());
    EXPECT_EQ(rebornInner.transform().Position(), Vec3{0.0f});
    EXPECT_EQ(rebornInner.transform().LossyScale(), Vec3{1.0f});
    EXPECT_NE(rebornInner.transform().PlacementVersion(), innerVersion);
    EXPECT_EQ(rebornInner.FindChild("innerChild"), nullptr);
    EXPECT_EQ(scene.FindObject("inner"), nullptr);
    std::vector<std::string> kept;
    for (const Transform* child : keeper.transform().children())
        kept.push_back(child->gameObject().name());
    // The new object joins at the end of its siblings. It does not take the place ahead of "after"
    // that the destroyed one had.
    EXPECT_EQ(kept, (std::vector<std::string>{"after", "reborn"}));
    EXPECT_EQ(after.transform().nextSibling(), &reborn.transform());
    // These are keeper, after, reborn and rebornInner; innerChild went with its parent.
    EXPECT_EQ(scene.ObjectCount(), 4u);
    scene.Validate();
}

TEST(Destroy, ComponentAloneLeavesItsObject) {
    Journal journal;
    Engine engine;
    HeadlessDriver driver(engine);
    GameObject& object = engine.scene().CreateObject("keeper");
    Probe& probe = object.AddComponent<Probe>(&journal, "p");
    engine.scene().Destroy(probe);
    // Look-up misses the component at once, while the list of components is checked for being
    // empty only after a frame.
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    driver.StepFrames(1);
    EXPECT_TRUE(object.components().empty());
    EXPECT_TRUE(object.IsAlive());
}

// Objects made or destroyed by others during a frame step: none skipped, none
// called twice, a made one starts next frame.
TEST(Destroy, ChangesDuringTheFrameStepSkipAndDoubleNothing) {
    Journal journal;
    Engine engine;
    HeadlessDriver driver(engine);
    Scene& scene = engine.scene();
    std::vector<Probe*> probes;
    probes.reserve(5);
    for (int i = 0; i < 5; ++i) {
        probes.push_back(&scene.CreateObject("p" + std::to_string(i))
                              .AddComponent<Probe>(&journal, "p" + std::to_string(i)));
    }
    Probe* spawned = nullptr;
    Ref<Probe> victim(probes[3]);
    probes[1]->onFrame = [&](Probe& self) {
        // Limits the changes to the second frame. Running them again in the third would go through
        // victim, which is empty by then.
        if (self.frames != 2) return;
        scene.Destroy(victim->gameObject());     // later in the list
        scene.Destroy(probes[0]->gameObject());  // earlier, already called
        spawned = &scene.CreateObject("spawned").AddComponent<Probe>(&journal, "s");
    };
    driver.StepFrames(2);
    EXPECT_EQ(probes[1]->frames, 2);
    EXPECT_EQ(probes[2]->frames, 2);
    EXPECT_EQ(probes[4]->frames, 2);
    ASSERT_NE(spawned, nullptr);
    // Made during the second frame's step, so it gets no call in it and one in the next frame.
    EXPECT_EQ(spawned->frames, 0);
    driver.StepFrames(1);
    EXPECT_EQ(spawned->frames, 1);
    EXPECT_EQ(probes[4]->frames, 3);
    EXPECT_FALSE(victim);
}

TEST(FrameStep, SwitchingOnAndOffDuringTheStepKeepsCreationOrder) {
    // Only active components are stepped; one switched on during the step is
    // stepped in it when it comes after the running one, and never twice.
    Journal journal;
    Engine engine;
    HeadlessDriver driver(engine);
    Scene& scene = engine.scene();
    std::vector<Probe*> probes;
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        probes.push_back(&scene.CreateObject("p" + std::to_string(i))
                              .AddComponent<Probe>(&journal, "p" + std::to_string(i)));
        probes.back()->onFrame = [&order, i](Probe&) { order.push_back(i); };
    }
    driver.StepFrames(1);
    probes[0]->gameObject().SetActive(false);
    probes[3]->gameObject().SetActive(false);
    driver.StepFrames(1);
    // Two frames in one list: all four in the first, then 1 and 2 once the outer ones are off.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 1, 2}));

    order.clear();
    probes[2]->onFrame = [&](Probe&) {
        order.push_back(2);
        probes[0]->gameObject().SetActive(true);  // earlier: its turn has passed
        probes[3]->gameObject().SetActive(true);  // later: stepped this time
        probes[1]->gameObject().SetActive(false);
        probes[1]->gameObject().SetActive(true);  // off and on again: once
    };
    driver.StepFrames(1);
    // Starts with 1 and 2 active. While 2 runs, 0 comes back too late for this frame, 3 is still
    // ahead and gets its turn, and 1 has already had its own.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    order.clear();
    // Replaces the switching hook, so this frame shows the settled order: components switched back
    // on return to their old places, not to the end.
    probes[2]->onFrame = [&order](Probe&) { order.push_back(2); };
    driver.StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// Kinds for the look-up below: a base others derive from, and final ones.
class Base : public Component {};
class Left final : public Base {};
class Right final : public Base {};
// Never added to the object, so it gives the case of a kind that is not found.
class Lone final : public Component {};

TEST(Objects, GetComponentFindsAFinalKindByItsNumberAndABaseByItsType) {
    Engine engine;
    GameObject& object = engine.scene().CreateObject("holder");
    // Added before Left, so the look-up by base type has to follow the order of adding and not the
    // order in which the classes are declared.
    Right& right = object.AddComponent<Right>();
    Left& left = object.AddComponent<Left>();
    EXPECT_EQ(object.GetComponent<Left>(), &left);
    EXPECT_EQ(object.GetComponent<const Left>(), &left);
    EXPECT_EQ(object.GetComponent<Right>(), &right);
    EXPECT_EQ(object.GetComponent<Lone>(), nullptr);
    EXPECT_EQ(object.GetComponent<Base>(), &right) << "the first that is one";
    std::vector<Base*> all;
    // The object itself is searched too: it has no children, yet both of its components are found.
    object.GetComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<Base*>{&right, &left}));
    std::vector<Left*> lefts;
    object.GetComponentsInChildren(lefts);
    EXPECT_EQ(lefts, (std::vector<Left*>{&left}));
}

TEST(Objects, FindChildByNameAndPath) {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& root = scene.CreateObject("root");
    GameObject& body = scene.CreateObject("Body", &root);
    GameObject& arm = scene.CreateObject("Arm", &body);
    GameObject& hand = scene.CreateObject("Hand", &arm);
    // A plain name is searched at any depth. A path must match level by level, so "Body/Hand"
    // fails because Arm lies between them.
    EXPECT_EQ(root.FindChild("Hand"), &hand);
    EXPECT_EQ(root.FindChild("Body/Arm/Hand"), &hand);
    EXPECT_EQ(root.FindChild("Body/Hand"), nullptr);
    EXPECT_EQ(root.FindChild("Leg"), nullptr);
}

TEST(Objects, ComponentAddedInOnCreatedJoinsTheBuild) {
    Journal journal;
    Engine engine;
    const ObjectTemplate recipe("grower", [&journal](GameObject& root) {
        Probe& first = root.AddComponent<Probe>(&journal, "a");
        // Set after AddComponent has returned, so it takes effect only because a recipe's
        // OnCreated calls are held back until later. The added probe has no hook of its own, which
        // ends the chain.
        first.onCreated = [&journal](Probe& self) {
            self.gameObject().AddComponent<Probe>(&journal, "late");
        };
    });
    engine.scene().Instantiate(recipe);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:created", "late:created", "a:activated",
                                                       "late:activated"}));
}

}  // namespace
