/*
 * Assembles the hero and the cart he rides as one tree of objects. The vehicle is the root, with
 * wheels, cart bed, horses, hero and a box for contact as its children, so moving the vehicle
 * carries them all. The hero holds his model, weapon holder, attack trigger and range circle.
 * Components are linked by direct references as they are created, so each one must exist before
 * the line that hands it to another. The finished hero is passed to LevelsController, if there is
 * one, and returned.
 */
#include "game/levels_controller.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/render_state/sprite_renderer.h"
#include "scene/builders/world_builders.h"
#include "scene/layers.h"
#include "units/character_animation_controller.h"
#include "units/horse.h"
#include "units/range_unit_fighting.h"
#include "units/unit_attacking_trigger.h"
#include "units/zuva_controller.h"
#include "units/zuva_vehicle_body.h"
#include "units/zuva_vehicle_controller.h"

namespace builders {

namespace {

using platform::GameObject;
using platform::Vec3;

// Positions are relative to the parent. Without a mesh name the part gets no renderer and serves
// as a mount point or a carrier of components, as WeaponHolder and AttackRange do. Parts made here
// share the hero's layer.
GameObject& Part(platform::Scene& scene, std::string name, GameObject& parent, Vec3 localPosition,
                 std::string mesh = {}) {
    GameObject& part = scene.CreateObject(std::move(name), &parent);
    part.SetLayer(layers::kZuva);
    part.transform().SetLocalPosition(localPosition);
    if (!mesh.empty()) part.AddComponent<platform::MeshRenderer>().mesh = std::move(mesh);
    return part;
}

void BuildVehicle(platform::Scene& scene, const GameContext& context, GameObject& vehicle,
                  ZuvaVehicleController& controller) {
    const VehicleSettings& v = context.assets.sceneSettings->vehicle;
    controller.wheelRadius = v.wheelRadius;
    // A two-wheeled cart: one axle under the middle of the bed, the horses
    // and their shafts carrying the front.
    const float x = v.width * 0.5f;
    // Each wheel centre sits one radius above the vehicle's origin, so the rim touches the ground
    // at y 0. With a width of 1.6 the wheels stand at x -0.8 and 0.8.
    const struct {
        const char* name;
        Vec3 position;
    } wheels[] = {{"WheelLeft", {-x, v.wheelRadius, 0.0f}},
                  {"WheelRight", {x, v.wheelRadius, 0.0f}}};
    for (const auto& wheel : wheels) {
        // The controller keeps the wheels next to the wheelRadius set above, which is also the
        // radius that placed them.
        controller.wheels.push_back(Part(scene, wheel.name, vehicle, wheel.position, "wheel"));
    }
    Part(scene, "Cart", vehicle, {0.0f, v.wheelRadius + 0.3f, 0.0f}, "cart");
    // The side value picks the name and the position. The horses stand in line with the wheels,
    // 1.6 ahead of the cart's front edge: a width of 1.6 and a length of 2.4 give x -0.8 and 0.8
    // and z 2.8.
    for (float side : {-0.5f, 0.5f}) {
        GameObject& horse = Part(scene, side < 0.0f ? "HorseLeft" : "HorseRight", vehicle,
                                 {side * v.width, 0.0f, v.length * 0.5f + 1.6f}, "horse");
        horse.AddComponent<platform::Animator>(context.assets.horseAnimator);
        horse.AddComponent<Horse>();
    }
}

}  // namespace

ZuvaController& BuildHero(platform::Scene& scene, const GameContext& context) {
    const HeroAsset& asset = context.assets.units->hero;
    const VehicleSettings& v = context.assets.sceneSettings->vehicle;

    GameObject& vehicle = scene.CreateObject("ZuvaVehicle");
    vehicle.SetLayer(layers::kZuva);
    vehicle.AddComponent<platform::Animator>(context.assets.vehicleAnimator);
    ZuvaVehicleController& vehicleController = vehicle.AddComponent<ZuvaVehicleController>();
    // The controller must exist before this call, which fills in its wheels and wheel radius.
    BuildVehicle(scene, context, vehicle, vehicleController);

    // The hero's origin is at seat height above the vehicle's origin. Offsets of his own parts
    // start from there, not from the ground.
    GameObject& heroObject = Part(scene, "Zuva", vehicle, {0.0f, v.heroSeatHeight, 0.0f});
    ZuvaController& hero = heroObject.AddComponent<ZuvaController>();
    hero.unitType = UnitType::Zuva;
    hero.unitProps = asset.unitProps;
    hero.zuvaVehicleController = vehicleController;

    GameObject& model = Part(scene, "Model", heroObject, {0.0f, 0.0f, 0.0f}, "zuva");
    hero.zuvaModel = model;
    // Only the model's renderer is listed; the cart, wheels and horses stay out of the hero's
    // list.
    hero.meshRenderers.push_back(model.GetComponent<platform::MeshRenderer>());

    // The capsule is centred half its height above the hero's origin, so a body 1.8 high has its
    // centre at 0.9 and stands on the seat.
    auto& body = heroObject.AddComponent<platform::CapsuleCollider>(
        asset.body.bodyRadius, asset.body.bodyHeight,
        Vec3{0.0f, asset.body.bodyHeight * 0.5f, 0.0f});
    body.SetIsTrigger(false);

    auto& animator = heroObject.AddComponent<platform::Animator>(asset.animator);
    auto& animation = heroObject.AddComponent<CharacterAnimationController>();
    animation.movingAnimationData = asset.animationData;
    animation.animator = animator;
    animation.movingAnimationModifier = asset.movingAnimationModifier;

    RangeUnitFighting& fighting = heroObject.AddComponent<RangeUnitFighting>();
    fighting.weaponHolder = Part(scene, "WeaponHolder", heroObject, {0.45f, 1.45f, 0.25f});

    // The attack range: a trigger sphere that only meets monsters.
    GameObject& range = Part(scene, "AttackRange", heroObject, {0.0f, 0.0f, 0.0f});
    // The trigger's radius and the circle's scale below both read attackRange once, at build time,
    // so they start out equal. Code that changes the range later has to update both.
    auto& sphere = range.AddComponent<platform::SphereCollider>(asset.unitProps->attackRange);
    sphere.SetIsTrigger(true);
    sphere.SetLayerMask(platform::LayerBit(layers::kMonster));
    UnitAttackingTrigger& trigger = range.AddComponent<UnitAttackingTrigger>();
    // The link runs both ways: the trigger knows its unit, and the hero knows his trigger.
    trigger.abstractUnit = hero;
    hero.unitAttackingTrigger = trigger;

    // The hero sits at seat height, so subtracting it brings the circle back down to 0.05 above
    // the vehicle's origin. A seat height of 0.9 gives a local y of -0.85. The small lift keeps
    // the circle off the road surface.
    GameObject& circle =
        Part(scene, "AttackRangeCircle", heroObject, {0.0f, 0.05f - v.heroSeatHeight, 0.0f});
    auto& circleSprite = circle.AddComponent<platform::SpriteRenderer>();
    circleSprite.sprite = "attack_range_circle";
    // Two units across at scale 1, so the object's scale (the range) is the radius.
    circleSprite.size = platform::Vec2{2.0f, 2.0f};
    // A sprite two units wide at a range of 5 is 10 units across, which is a radius of 5.
    circle.transform().SetLocalScale(Vec3{asset.unitProps->attackRange});
    // A sprite lies in its object's x-y plane: turned to lie on the road,
    // its top toward the front.
    circle.transform().SetLocalRotation(platform::EulerDegrees(Vec3{90.0f, 0.0f, 0.0f}));
    // The circle starts hidden; the hero holds its sprite and can reach the object through it.
    circle.SetActive(false);
    hero.attackRangeCircle = circleSprite;

    // Touching the cart counts as touching the hero.
    GameObject& bodyObject = Part(scene, "VehicleBody", vehicle, {0.0f, 0.0f, 0.0f});
    // The box is 1.4 high with its centre at 0.7, so it reaches from the vehicle's origin up to
    // 1.4.
    bodyObject.AddComponent<platform::BoxCollider>(Vec3{v.width, 1.4f, v.length},
                                                   Vec3{0.0f, 0.7f, 0.0f});
    bodyObject.AddComponent<ZuvaVehicleBody>().zuvaController = hero;

    // With no LevelsController at this point the step is skipped, and the returned reference is
    // then the only hand-over. The controller must be created before the hero to receive him here.
    if (LevelsController::instance) LevelsController::instance->zuvaController = hero;
    return hero;
}

}  // namespace builders
