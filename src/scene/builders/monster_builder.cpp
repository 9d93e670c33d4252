/*
 * Turns each authored monster asset into an object template that assembles a complete monster.
 * MonsterTemplates walks the assets and pairs each type with its template. The template's function
 * runs later, against a given root: it adds the controller, the model, the physics and movement
 * components, the overhead bar and the attack range. Parts are joined by references set during the
 * build, so the controller and the display component must exist before the parts that are stored
 * in them or point back to them.
 */
#include <fmt/format.h>

#include "effects/look_at_camera.h"
#include "platform/animation/animator.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/crowd_range.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "scene/builders/ui_widgets.h"
#include "scene/builders/world_builders.h"
#include "scene/layers.h"
#include "ui/hp_bar_script.h"
#include "units/character_animation_controller.h"
#include "units/melee_unit_fighting.h"
#include "units/monster_controller.h"
#include "units/unit_attacking_trigger.h"
#include "units/unit_moving_controller.h"
#include "units/unit_ui_controller.h"

namespace builders {

namespace {

using platform::GameObject;
using platform::Vec3;

// The health bar above the monster: a small world canvas facing the camera.
void BuildOverheadBar(platform::Scene& scene, GameObject& root, const MonsterAsset& asset,
                      const HpBarSettings& settings, UnitUIController& display) {
    GameObject& uiObj = scene.CreateObject("HpBarCanvas", &root);
    const float height = asset.body.bodyHeight + settings.heightAboveHead;
    uiObj.transform().SetLocalPosition({0.0f, height, 0.0f});
    auto& canvas = uiObj.AddComponent<platform::UiCanvas>();
    canvas.SetMode(platform::UiCanvasMode::World);
    canvas.SetWorldSize({settings.worldWidth, settings.worldHeight});
    // The factor 200 appears again in the image size below, and the two must change together.
    canvas.SetPixelsPerUnit(200.0f);
    uiObj.AddComponent<LookAtCamera>();

    // Images are sized in canvas pixels, the canvas itself in world units. A bar 1.5 wide and 0.2
    // high therefore gets images of 300 by 40, which cover the canvas exactly.
    const platform::Vec2 size{settings.worldWidth * 200.0f, settings.worldHeight * 200.0f};
    // The three images share the centre anchor, the zero offset and the size, so they lie exactly
    // on one another and differ only in sprite and tint.
    auto& back =
        Widget<platform::UiImage>(scene, "Back", uiObj, {{0.5f, 0.5f}, {0.0f, 0.0f}, size});
    back.sprite = "monster_hp_back";
    auto& addFill =
        Widget<platform::UiImage>(scene, "AddFill", uiObj, {{0.5f, 0.5f}, {0.0f, 0.0f}, size});
    addFill.sprite = "monster_hp_add";
    addFill.color = {1.0f, 0.9f, 0.6f, 1.0f};
    auto& mainFill =
        Widget<platform::UiImage>(scene, "MainFill", uiObj, {{0.5f, 0.5f}, {0.0f, 0.0f}, size});
    mainFill.sprite = "monster_hp_main";
    mainFill.color = {0.9f, 0.15f, 0.15f, 1.0f};

    HpBarScript& bar = uiObj.AddComponent<HpBarScript>();
    bar.mainFill = mainFill;
    bar.addFill = addFill;
    bar.fillChangingSpeed = settings.fillChangingSpeed;
    bar.addFillDelay = settings.addFillDelay;
    // The display component on the root receives both the canvas object and the bar script, so it
    // reaches them without a search by name.
    display.uiObj = uiObj;
    display.hpBar = bar;
}

platform::ObjectTemplate MonsterTemplate(const MonsterAsset& asset, const HpBarSettings& hpBar) {
    const std::string name = fmt::format("Monster{}", ToString(asset.monsterType));
    // The function runs when a monster is built, not here, so it keeps its own copies of the asset
    // and the bar settings. Capturing the parameters by reference would leave it reading objects
    // that may be gone by then.
    return platform::ObjectTemplate(name, [asset, hpBar](GameObject& root) {
        platform::Scene& scene = root.scene();
        root.SetLayer(layers::kMonster);
        root.transform().SetLocalScale(Vec3{asset.body.scale});

        MonsterController& monster = root.AddComponent<MonsterController>();
        monster.unitType = UnitType::Monster;
        monster.unitProps = asset.unitProps;
        monster.monsterType = asset.monsterType;

        GameObject& model = scene.CreateObject("Model", &root);
        model.SetLayer(layers::kMonster);
        // The mesh name comes from the monster type, so a new type needs a mesh under the matching
        // "monster_" name.
        model.AddComponent<platform::MeshRenderer>().mesh =
            fmt::format("monster_{}", ToString(asset.monsterType));
        monster.meshRenderers.push_back(model.GetComponent<platform::MeshRenderer>());

        // Sizes are in the template's own units; the root's scale applies on top.
        const float radius = asset.body.bodyRadius / asset.body.scale;
        // With a scale of 2, an authored height of 3 becomes 1.5 here and is 3 again in the world.
        // The centre at half the height puts the capsule's bottom at the root's origin. A scale of
        // zero is not allowed, since it divides here and in the attack range.
        const float height = asset.body.bodyHeight / asset.body.scale;
        root.AddComponent<platform::CapsuleCollider>(radius, height,
                                                     Vec3{0.0f, height * 0.5f, 0.0f});
        // The mover uses the same radius, height and centre as the collider; keep them equal, so
        // that what blocks the monster matches what others hit.
        auto& mover = root.AddComponent<platform::CharacterMover>(radius, height,
                                                                  Vec3{0.0f, height * 0.5f, 0.0f});
        // Monsters shoulder past each other and stop at the cart.
        mover.layerMask = platform::MaskOf({layers::kMonster, layers::kZuva});

        root.AddComponent<MeleeUnitFighting>();
        root.AddComponent<UnitMovingController>();
        auto& animator = root.AddComponent<platform::Animator>(asset.animator);
        auto& animation = root.AddComponent<CharacterAnimationController>();
        animation.movingAnimationData = asset.animationData;
        animation.animator = animator;
        animation.movingAnimationModifier = asset.movingAnimationModifier;

        UnitUIController& display = root.AddComponent<UnitUIController>();
        BuildOverheadBar(scene, root, asset, hpBar, display);

        // The attack range meets only the hero's side. A crowd range, not a
        // trigger collider: it is found by distance among the crowd.
        GameObject& range = scene.CreateObject("AttackRange", &root);
        range.SetLayer(layers::kMonster);
        // The child inherits the root's scale, so the range is divided by it: an attack range of 4
        // at scale 2 is stored as 2 and reaches 4 in the world. The asset's unitProps must be set,
        // as it is read here without a check.
        auto& sphere = range.AddComponent<platform::CrowdRange>(asset.unitProps->attackRange /
                                                                asset.body.scale);
        sphere.SetLayerMask(platform::LayerBit(layers::kZuva));
        UnitAttackingTrigger& trigger = range.AddComponent<UnitAttackingTrigger>();
        // The link goes both ways: the trigger knows the unit it serves, and the unit knows its
        // trigger.
        trigger.abstractUnit = monster;
        monster.unitAttackingTrigger = trigger;
    });
}

}  // namespace

// Needs the units and the scene settings loaded, as both are read without a check. Every type
// shares the same bar settings, and an empty monster list gives an empty result.
std::vector<MonsterSpawner::MonsterPref> MonsterTemplates(const GameContext& context) {
    std::vector<MonsterSpawner::MonsterPref> prefs;
    for (const MonsterAsset& asset : context.assets.units->monsters) {
        prefs.push_back({asset.monsterType,
                         MonsterTemplate(asset, context.assets.sceneSettings->monsterHpBar)});
    }
    return prefs;
}

}  // namespace builders
