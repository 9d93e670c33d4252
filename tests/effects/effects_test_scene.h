#pragma once
// A small hand-built scene for the effects tests: an ObjectPooler with the
// given pools, optionally an EffectsManager, stepped by a headless driver.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/object_pooler.h"
#include "effects/pool.h"
#include "platform/core/engine.h"
#include "platform/core/object_template.h"
#include "platform/log/log_capture.h"
#include "platform/time/headless_driver.h"

// A template of one empty object; its local scale marks what it sets.
inline std::shared_ptr<const platform::ObjectTemplate> MarkedTemplate(
    std::string name, platform::Vec3 localScale = platform::Vec3{1.0f}) {
    return std::make_shared<const platform::ObjectTemplate>(
        std::move(name),
        [localScale](platform::GameObject& root) { root.transform().SetLocalScale(localScale); });
}

// The floating-number template: root (FloatingText) > Group (canvas group,
// scaled) > Text and Icon.
std::shared_ptr<const platform::ObjectTemplate> FloatingTextTemplate();

struct EffectsTestScene {
    explicit EffectsTestScene(
        std::vector<Pool> poolsToBuild, bool addEffectsManager = false,
        double realFrameSeconds = platform::HeadlessDriver::kDefaultFrameSeconds);

    ObjectPooler& pooler() const { return *ObjectPooler::instance; }
    EffectsManager& effects() const { return *EffectsManager::instance; }
    platform::Scene& scene() { return engine.scene(); }
    std::size_t FreeCount(ObjectType type) const;
    // Whether obj is free: inactive, under the kind's container, in its queue.
    bool IsFree(ObjectType type, const platform::GameObject& obj) const;

    platform::LogCapture log;
    std::vector<Pool> pools;
    bool withEffectsManager = false;
    platform::Engine engine;
    platform::HeadlessDriver driver;
};
