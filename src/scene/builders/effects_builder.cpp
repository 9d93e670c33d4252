/*
 * Prepares the pooled objects of the level: spawn, hit and level-up effects, bolts, coins and
 * floating numbers. Each kind is described by a template, a function that adds components to the
 * root object it is given. BuildEffects maps object types to these templates, pairs them with the
 * pool sizes from the settings, and hands the pools to ObjectPooler. It also sets up
 * EffectsManager with a holder object and the colours, sprite and offset it works with.
 */
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "effects/effects_manager.h"
#include "effects/floater_script.h"
#include "effects/floating_text.h"
#include "effects/gold_coin.h"
#include "effects/object_pooler.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/render_state/trail_renderer.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "scene/builders/ui_widgets.h"
#include "scene/builders/world_builders.h"
#include "scene/layers.h"
#include "units/projectile_script.h"

namespace builders {

namespace {

using Template = std::shared_ptr<const platform::ObjectTemplate>;

// A plain effect is one mesh on the root, with no collider or script. The mesh name is moved into
// the lambda, because the template outlives this call.
Template EffectTemplate(std::string name, std::string mesh) {
    return std::make_shared<const platform::ObjectTemplate>(
        std::move(name), [mesh = std::move(mesh)](platform::GameObject& root) {
            root.AddComponent<platform::MeshRenderer>().mesh = mesh;
        });
}

// A bolt: its trigger only meets monsters, so it passes through everything else.
Template BoltTemplate(std::string name, float radius) {
    return std::make_shared<const platform::ObjectTemplate>(
        std::move(name), [radius](platform::GameObject& root) {
            // The bolt's own layer and the layer its trigger looks for are separate settings: it
            // sits on the projectile layer, while the mask further down picks out monsters.
            root.SetLayer(layers::kProjectile);
            root.AddComponent<platform::MeshRenderer>().mesh = "bolt";
            auto& collider = root.AddComponent<platform::SphereCollider>(radius);
            collider.SetIsTrigger(true);
            collider.SetLayerMask(platform::LayerBit(layers::kMonster));
            // The hit effect is named by object type rather than by template, so it has its own
            // entry in the map in BuildEffects.
            root.AddComponent<ProjectileScript>().hitEffectType = ObjectType::BolHitEffect;
        });
}

// Settings are captured by value, so coins built later do not depend on the caller's reference.
// They keep the values of the moment the template was made.
Template CoinTemplate(const CoinSettings& settings) {
    return std::make_shared<const platform::ObjectTemplate>(
        "GoldCoin", [settings](platform::GameObject& root) {
            root.SetLayer(layers::kCoin);
            // One number scales all three axes. The collider radius below is divided by it, so the
            // two must change together.
            root.transform().SetLocalScale(platform::Vec3{settings.scale});
            root.AddComponent<platform::MeshRenderer>().mesh = "coin";
            // Taps find coins by ray; the trigger meets nothing else.
            auto& collider = root.AddComponent<platform::SphereCollider>(settings.colliderRadius /
                                                                         settings.scale);
            // Dividing by the scale makes colliderRadius a size in world units. With a radius of
            // 0.6 and a scale of 2 the local radius is 0.3, which the object's scale brings back
            // to 0.6. The scale must not be zero.
            collider.SetIsTrigger(true);
            collider.SetLayerMask(0);
            auto& trail = root.AddComponent<platform::TrailRenderer>();
            trail.SetTime(settings.trailTime);
            // The trail starts switched off; GoldCoin receives it below and can switch it on.
            trail.SetEmitting(false);
            auto& floater = root.AddComponent<FloaterScript>();
            floater.degreesPerSecond = settings.degreesPerSecond;
            floater.amplitude = settings.amplitude;
            floater.frequency = settings.frequency;
            floater.yOffset = settings.yOffset;
            root.AddComponent<GoldCoin>().trailRenderer = trail;
        });
}

// Every size here follows from fontSize. At 66 points em is 1.5, so the canvas is 3.0 by 0.9 world
// units and the group 600 by 180 pixels.
Template FloatingTextTemplate(float fontSize) {
    return std::make_shared<const platform::ObjectTemplate>(
        "FloatingText", [fontSize](platform::GameObject& root) {
            // The canvas and text rects were drawn around a 44-point number and
            // grow with the font; the icon is sized by the font itself and sits
            // just left of a number of four or five characters.
            const float em = fontSize / 44.0f;
            platform::Scene& scene = root.scene();
            auto& canvas = root.AddComponent<platform::UiCanvas>();
            canvas.SetMode(platform::UiCanvasMode::World);
            canvas.SetWorldSize({2.0f * em, 0.6f * em});
            // At 200 pixels per unit the canvas and the group cover the same area: 2.0 by 0.6
            // units is 400 by 120 pixels when em is 1. A change to one of these numbers needs a
            // matching change to the others.
            canvas.SetPixelsPerUnit(200.0f);
            auto& floating = root.AddComponent<FloatingText>();
            platform::UiElement& group = Element(
                scene, "Group", root, {{0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f * em, 120.0f * em}});
            // Text and icon are both children of this group, so its canvas group can act on them
            // together.
            floating.canvasGroup = group.gameObject().AddComponent<platform::UiCanvasGroup>();
            auto& text =
                Widget<platform::UiText>(scene, "Text", group.gameObject(),
                                         {{0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f * em, 100.0f * em}});
            text.fontSize = fontSize;
            floating.textObj = text;
            // At 44 points the icon is 52.8 pixels square and its offset is 92.4 pixels to the
            // left.
            floating.image = Widget<platform::UiImage>(
                scene, "Icon", group.gameObject(),
                {{0.5f, 0.5f}, {-2.1f * fontSize, 0.0f}, {1.2f * fontSize, 1.2f * fontSize}});
        });
}

}  // namespace

void BuildEffects(platform::Scene& scene, const GameContext& context) {
    const SceneSettings& settings = *context.assets.sceneSettings;
    // Templates are looked up by object type; the strings only name the templates. A new pooled
    // type needs an entry here as well as a size in the settings.
    const std::map<ObjectType, Template> templates{
        {ObjectType::MonsterSpawnEffect, EffectTemplate("MonsterSpawnEffect", "fx_monster_spawn")},
        {ObjectType::ZuvaBolt, BoltTemplate("ZuvaBolt", 0.3f)},
        {ObjectType::BolHitEffect, EffectTemplate("BoltHitEffect", "fx_bolt_hit")},
        {ObjectType::MonsterGold, CoinTemplate(settings.coin)},
        {ObjectType::FloatingText, FloatingTextTemplate(settings.effects.floatingTextFontSize)},
        {ObjectType::ZuvaLevelUp, EffectTemplate("ZuvaLevelUp", "fx_level_up")},
        {ObjectType::ZuvaFallDownDirtEffect, EffectTemplate("ZuvaFallDownDirtEffect", "fx_dirt")},
        {ObjectType::ZuvaBoltCreo, BoltTemplate("ZuvaBoltCreo", 0.2f)},
    };
    std::vector<Pool> pools;
    for (const PoolSize& size : settings.pools) {
        // The call to at() throws std::out_of_range when the settings ask for a type without a
        // template, so such a mistake stops the build here. A type with a template but no size in
        // the settings gets no pool. Two entries for one type would give two pools sharing one
        // template.
        pools.push_back(Pool{size.objectType, templates.at(size.objectType), size.size});
    }
    platform::GameObject& effectsObject = scene.CreateObject("EffectsManager");
    platform::GameObject& holder = scene.CreateObject("EffectsHolder", &effectsObject);
    EffectsManager& effects = effectsObject.AddComponent<EffectsManager>();
    effects.effectsHolder = holder;
    effects.expSprite = settings.effects.expSprite;
    effects.expTextColor = settings.effects.expTextColor;
    effects.damageTextColor = settings.effects.damageTextColor;
    effects.goldCoinsYOffset = settings.effects.goldCoinsYOffset;

    // The pools are moved into the component, so the local vector must not be used after this
    // line.
    scene.CreateObject("ObjectPooler").AddComponent<ObjectPooler>(std::move(pools));
}

}  // namespace builders
