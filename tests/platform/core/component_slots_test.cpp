// Components live in their scene's slots, one pool per kind: a released
// component's memory goes to the next component of its kind, so old handles
// must read empty over the new one, live components must never share memory,
// and the scene must end every component it made.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/time/headless_driver.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZUVA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUVA_TEST_ASAN 1
#endif
#endif
#if defined(ZUVA_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

using namespace platform;

namespace {

struct Counts {
    int made = 0;
    int ended = 0;
};

// Carries a tag through its memory, so two live components written over each
// other show as a tag that no longer matches.
class Tagged : public Component {
public:
    Tagged(Counts& counts, std::uint64_t given) : tag(given), _counts(&counts) { ++counts.made; }
    ~Tagged() override { ++_counts->ended; }
    virtual bool Intact() const { return true; }

    const std::uint64_t tag;

private:
    Counts* _counts;
};

template <std::size_t Words>
class Padded final : public Tagged {
public:
    Padded(Counts& counts, std::uint64_t given) : Tagged(counts, given) { _words.fill(~given); }
    bool Intact() const override {
        for (const std::uint64_t word : _words) {
            if (word != ~tag) return false;
        }
        return true;
    }

private:
    std::array<std::uint64_t, Words> _words{};
};

// The component part does not start the object: its memory must still go
// back whole.
struct Mixin {
    virtual ~Mixin() = default;
    std::uint64_t mixinTag = 0;
};
class MixedIn final : public Mixin, public Tagged {
public:
    MixedIn(Counts& counts, std::uint64_t given) : Tagged(counts, given) { mixinTag = given * 3; }
    bool Intact() const override { return mixinTag == tag * 3; }
};

class Refuses final : public Component {
public:
    Refuses() { throw std::runtime_error("refused"); }
};

TEST(ComponentSlots, AReleasedSlotIsReusedWithoutAliasingAnOldRef) {
    Counts counts;
    Engine engine;
    HeadlessDriver driver(engine);
    Scene& scene = engine.scene();
    GameObject& first = scene.CreateObject("first");
    GameObject& second = scene.CreateObject("second");
    auto& old = first.AddComponent<Padded<4>>(counts, 1);
    const Ref<Padded<4>> oldRef(old);
    const Ref<Component> oldBase(old);
    const void* oldAt = &old;

    scene.Destroy(old);
    // Destroyed is not released: until the frame ends the memory stays its own.
    auto& sameFrame = second.AddComponent<Padded<4>>(counts, 2);
    EXPECT_NE(static_cast<const void*>(&sameFrame), oldAt);
    driver.StepFrames(1);
    auto& reborn = second.AddComponent<Padded<4>>(counts, 3);
    // The case needs the old memory in use again.
    ASSERT_EQ(static_cast<const void*>(&reborn), oldAt);

    EXPECT_FALSE(oldRef);
    EXPECT_FALSE(oldBase);
    EXPECT_EQ(oldRef.Get(), nullptr);
    EXPECT_FALSE(oldRef == Ref<Padded<4>>(reborn));
    EXPECT_EQ(first.GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(reborn.tag, 3u);
    EXPECT_TRUE(reborn.Intact());
    EXPECT_EQ(reborn.gameObject().name(), "second");
    scene.Validate();
}

// A frame pass over one kind walks memory in order only if that kind's
// components lie side by side even when other kinds are made between them.
TEST(ComponentSlots, OneKindLiesSideBySideAcrossObjects) {
    Counts counts;
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<const std::byte*> small;
    for (int i = 0; i < 6; ++i) {
        GameObject& object = scene.CreateObject("unit");
        small.push_back(
            reinterpret_cast<const std::byte*>(&object.AddComponent<Padded<1>>(counts, 1)));
        object.AddComponent<Padded<9>>(counts, 2);
        object.AddComponent<MixedIn>(counts, 3);
    }
    for (std::size_t i = 1; i < small.size(); ++i) {
        EXPECT_EQ(small[i] - small[i - 1], static_cast<std::ptrdiff_t>(sizeof(Padded<1>))) << i;
    }
}

// Validate counts the slots in use against the components the objects hold.
TEST(ComponentSlots, AConstructorThatThrowsGivesItsSlotBack) {
    Engine engine;
    HeadlessDriver driver(engine);
    Scene& scene = engine.scene();
    GameObject& object = scene.CreateObject("object");
    EXPECT_THROW(object.AddComponent<Refuses>(), std::runtime_error);
    EXPECT_TRUE(object.components().empty());
    scene.Validate();
    driver.StepFrames(1);
    scene.Validate();
}

// Random making and destroying of components of mixed kinds and of whole
// subtrees, checked against a plain model of who should be alive.
TEST(ComponentSlots, MixedKindsMadeAndDestroyedInRandomOrderKeepTheSceneValid) {
    struct ModelObject {
        Ref<GameObject> object;
        int parent = -1;
        bool alive = true;
    };
    struct ModelComponent {
        Ref<Tagged> component;
        int object = 0;
        std::uint64_t tag = 0;
        bool alive = true;
    };
    Counts counts;
    {
        Engine engine;
        HeadlessDriver driver(engine);
        Scene& scene = engine.scene();
        std::mt19937 random(12);
        std::vector<ModelObject> objects;
        std::vector<ModelComponent> components;
        std::set<const void*> released;
        int reused = 0;
        std::uint64_t nextTag = 1;

        const auto pick = [&random](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        const auto liveObjects = [&objects] {
            std::vector<int> live;
            for (std::size_t i = 0; i < objects.size(); ++i) {
                if (objects[i].alive) live.push_back(static_cast<int>(i));
            }
            return live;
        };
        const auto makeObject = [&](int parent) {
            GameObject* under = parent < 0 ? nullptr : objects[parent].object.Get();
            objects.push_back({Ref<GameObject>(scene.CreateObject("o", under)), parent, true});
        };
        const auto addComponent = [&](int at) {
            GameObject& object = *objects[at].object;
            const std::uint64_t tag = nextTag++;
            Tagged* made = nullptr;
            switch (pick(3)) {
                case 0: made = &object.AddComponent<Padded<1>>(counts, tag); break;
                case 1: made = &object.AddComponent<Padded<23>>(counts, tag); break;
                default: made = &object.AddComponent<MixedIn>(counts, tag); break;
            }
            if (released.count(dynamic_cast<const void*>(made)) > 0) ++reused;
            components.push_back({Ref<Tagged>(made), at, tag, true});
        };
        const auto check = [&] {
            for (const ModelComponent& c : components) {
                ASSERT_EQ(static_cast<bool>(c.component), c.alive) << "tag " << c.tag;
                if (!c.alive) continue;
                ASSERT_EQ(c.component->tag, c.tag);
                ASSERT_TRUE(c.component->Intact()) << "tag " << c.tag;
                ASSERT_EQ(&c.component->gameObject(), objects[c.object].object.Get());
            }
        };

        for (int i = 0; i < 4; ++i) makeObject(-1);
        for (int step = 0; step < 1500; ++step) {
            const std::vector<int> live = liveObjects();
            const std::size_t action = pick(10);
            if (live.empty() || action == 0) {
                makeObject(live.empty() || pick(2) == 0 ? -1 : live[pick(live.size())]);
            } else if (action <= 4) {
                addComponent(live[pick(live.size())]);
            } else if (action <= 6) {
                std::vector<std::size_t> alive;
                for (std::size_t i = 0; i < components.size(); ++i) {
                    if (components[i].alive) alive.push_back(i);
                }
                if (alive.empty()) continue;
                ModelComponent& doomed = components[alive[pick(alive.size())]];
                released.insert(dynamic_cast<const void*>(doomed.component.Get()));
                scene.Destroy(*doomed.component);
                doomed.alive = false;
            } else if (action == 7) {
                const int doomed = live[pick(live.size())];
                scene.Destroy(*objects[doomed].object);
                // The model's subtree: objects made later under a dead one.
                objects[doomed].alive = false;
                for (std::size_t i = 0; i < objects.size(); ++i) {
                    if (objects[i].parent >= 0 && !objects[objects[i].parent].alive)
                        objects[i].alive = false;
                }
                for (ModelComponent& c : components) {
                    if (c.alive && !objects[c.object].alive) {
                        released.insert(dynamic_cast<const void*>(c.component.Get()));
                        c.alive = false;
                    }
                }
            } else {
                driver.StepFrames(1);
                scene.Validate();
            }
            check();
            if (testing::Test::HasFatalFailure()) return;
        }
        driver.StepFrames(1);
        scene.Validate();
        // Without reuse the case would not test it.
        EXPECT_GT(reused, 50);
    }
    // The scene's teardown ended every component it made.
    EXPECT_GT(counts.made, 500);
    EXPECT_EQ(counts.ended, counts.made);
}

#if defined(ZUVA_TEST_ASAN)
// A pooled slot never goes back to the heap, so AddressSanitizer sees a read
// of a released component only because the pool poisons it.
TEST(ComponentSlots, ReleasedMemoryIsPoisonedForTheSanitizer) {
    Counts counts;
    Engine engine;
    HeadlessDriver driver(engine);
    Scene& scene = engine.scene();
    GameObject& keeper = scene.CreateObject("keeper");
    GameObject& doomed = scene.CreateObject("doomed");
    auto& alone = keeper.AddComponent<Padded<4>>(counts, 1);
    auto& withObject = doomed.AddComponent<MixedIn>(counts, 2);
    const void* aloneAt = &alone;
    const void* withObjectAt = &withObject;
    const void* objectAt = &doomed;
    EXPECT_FALSE(__asan_address_is_poisoned(aloneAt));

    scene.Destroy(alone);
    scene.Destroy(doomed);
    EXPECT_FALSE(__asan_address_is_poisoned(aloneAt));  // until the frame ends
    driver.StepFrames(1);
    EXPECT_TRUE(__asan_address_is_poisoned(aloneAt));
    EXPECT_TRUE(__asan_address_is_poisoned(withObjectAt));
    EXPECT_TRUE(__asan_address_is_poisoned(objectAt));

    auto& reborn = keeper.AddComponent<Padded<4>>(counts, 3);
    ASSERT_EQ(static_cast<const void*>(&reborn), aloneAt);
    EXPECT_EQ(__asan_region_is_poisoned(&reborn, sizeof(reborn)), nullptr);
}
#endif

}  // namespace
