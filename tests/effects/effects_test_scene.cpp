/*
 * Builds the small scene shared by the effects tests and answers questions about its pools. The
 * engine's setup callback creates the pooler from the stored pool list and, on request, an effects
 * manager with recognisable sprite and colours, after which tests reach both through their static
 * instances. The floating-text template supplies the object tree and the component links that a
 * text needs.
 */
#include "effects/effects_test_scene.h"

#include <algorithm>

#include "effects/floating_text.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

std::shared_ptr<const platform::ObjectTemplate> FloatingTextTemplate() {
    return std::make_shared<const platform::ObjectTemplate>(
        "FloatingText", [](platform::GameObject& root) {
            platform::Scene& scene = root.scene();
            auto& canvas = root.AddComponent<platform::UiCanvas>();
            canvas.SetMode(platform::UiCanvasMode::World);
            auto& floating = root.AddComponent<FloatingText>();
            // The group sits between the root and its contents, so it can be scaled and faded
            // while the root carries only position and rotation.
            platform::GameObject& group = scene.CreateObject("Group", &root);
            floating.canvasGroup = group.AddComponent<platform::UiCanvasGroup>();
            platform::GameObject& text = scene.CreateObject("Text", &group);
            floating.textObj = text.AddComponent<platform::UiText>();
            // Text width in the tests follows from this size: 40 × 0.5 = 20 per character.
            floating.textObj->fontSize = 40.0f;
            platform::GameObject& icon = scene.CreateObject("Icon", &group);
            floating.image = icon.AddComponent<platform::UiImage>();
        });
}

// The callback reads pools and withEffectsManager through this, so both must stay declared before
// engine, as members are initialised in declaration order. The driver comes last because it needs
// the finished engine. The callback uses the member pools, since poolsToBuild has already been
// moved from.
EffectsTestScene::EffectsTestScene(std::vector<Pool> poolsToBuild, bool addEffectsManager,
                                   double realFrameSeconds)
    : pools(std::move(poolsToBuild)),
      withEffectsManager(addEffectsManager),
      engine([this](platform::Scene& scene) {
          scene.CreateObject("ObjectPooler").AddComponent<ObjectPooler>(pools);
          if (withEffectsManager) {
              auto& effects = scene.CreateObject("EffectsManager").AddComponent<EffectsManager>();
              effects.expSprite = "exp_icon";
              effects.expTextColor = Color{0.2f, 0.4f, 1.0f, 1.0f};
              effects.damageTextColor = Color{1.0f, 0.1f, 0.1f, 1.0f};
          }
      }),
      driver(engine, realFrameSeconds) {}

std::size_t EffectsTestScene::FreeCount(ObjectType type) const {
    const auto found = pooler().poolDictionary.find(type);
    // A kind without a pool counts as zero here, whereas IsFree throws for it.
    return found == pooler().poolDictionary.end() ? 0 : found->second.size();
}

bool EffectsTestScene::IsFree(ObjectType type, const platform::GameObject& obj) const {
    const auto& queue = pooler().poolDictionary.at(type);
    // Objects are compared by address, so another object of the same kind in the queue does not
    // count.
    const bool queued =
        std::any_of(queue.begin(), queue.end(), [&obj](const auto& ref) { return ref == &obj; });
    // The container reference may be empty, hence the null test before its transform is used.
    const platform::GameObject* container = pooler().poolContainersDictionary.at(type).Get();
    return queued && !obj.activeSelf() && container &&
           obj.transform().parent() == &container->transform();
}
