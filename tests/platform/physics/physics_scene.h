#pragma once
// Shared test scene for the physics tests: an engine stepped headless, and
// helpers that place colliders and record trigger entries.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

namespace physics_test {

using namespace platform;

struct Entry {
    std::string trigger;  // object that heard it
    std::string other;    // object of the entering collider
    std::int64_t frame = 0;

    friend bool operator==(const Entry&, const Entry&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    return out << entry.trigger << "<-" << entry.other << "@" << entry.frame;
}

// Records every OnTriggerEntered its object hears, then runs an optional
// reaction.
class EntryLog final : public Component {
public:
    explicit EntryLog(std::vector<Entry>* entries) : _entries(entries) {}
    std::function<void(Collider&)> onEntered;

protected:
    void OnTriggerEntered(Collider& other) override {
        _entries->push_back({gameObject().name(), other.gameObject().name(), Time::frameCount()});
        if (onEntered) onEntered(other);
    }

private:
    std::vector<Entry>* _entries;
};

class PhysicsScene : public ::testing::Test {
protected:
    Scene& scene() { return engine.scene(); }
    PhysicsWorld& world() { return scene().Service<PhysicsWorld>(); }
    void Step(std::int64_t frames = 1) { driver.StepFrames(frames); }

    GameObject& Place(const std::string& name, Vec3 position, int layer = 0) {
        GameObject& object = scene().CreateObject(name);
        object.transform().SetPosition(position);
        object.SetLayer(layer);
        return object;
    }
    // An object with a sphere and an entry log.
    SphereCollider& Sphere(const std::string& name, Vec3 position, float radius, bool trigger,
                           int layer = 0) {
        GameObject& object = Place(name, position, layer);
        object.AddComponent<EntryLog>(&entries);
        auto& sphere = object.AddComponent<SphereCollider>(radius);
        sphere.SetIsTrigger(trigger);
        return sphere;
    }

    Engine engine;
    HeadlessDriver driver{engine};
    std::vector<Entry> entries;
};

}  // namespace physics_test
