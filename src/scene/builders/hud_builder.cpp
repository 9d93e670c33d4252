#include "scene/builders/hud_builder.h"

#include "game/time_manager.h"
#include "platform/animation/animator.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "scene/builders/ui_widgets.h"
#include "scene/layers.h"
#include "ui/game_ui_controller.h"

namespace builders {

using platform::Vec2;

namespace {

constexpr Vec2 kTop{0.5f, 0.0f};
constexpr Vec2 kTopLeft{0.0f, 0.0f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 1.0f};

platform::UiText& Label(platform::Scene& scene, std::string name, platform::GameObject& parent,
                        const Placement& placement, float fontSize, std::string text = {}) {
    auto& label = Widget<platform::UiText>(scene, std::move(name), parent, placement);
    label.fontSize = fontSize;
    label.text = std::move(text);
    label.element()->raycastTarget = false;
    return label;
}

void BuildHealth(platform::Scene& scene, platform::GameObject& part, GameUIController& hud) {
    auto& back =
        Widget<platform::UiImage>(scene, "HpBar", part, {kTop, {0.0f, 140.0f}, {620.0f, 56.0f}});
    back.sprite = "hp_bar_back";
    back.element()->raycastTarget = false;
    auto& fill = Widget<platform::UiImage>(scene, "HpBarFill", back.gameObject(),
                                           {kCentre, {0.0f, 0.0f}, {600.0f, 40.0f}});
    fill.sprite = "hp_bar_fill";
    fill.color = {0.85f, 0.15f, 0.15f, 1.0f};
    fill.element()->raycastTarget = false;
    hud.hpBarFill = fill;
    hud.hpText = Label(scene, "HpText", back.gameObject(), {kCentre, {0.0f, 0.0f}, {600.0f, 48.0f}},
                       36.0f, "0/0");
}

void BuildLevelBar(platform::Scene& scene, platform::GameObject& part, GameUIController& hud) {
    auto& slider = Widget<platform::UiSlider>(scene, "LevelBar", part,
                                              {kTop, {0.0f, 230.0f}, {700.0f, 30.0f}});
    slider.SetRange(0.0f, 1.0f);
    slider.element()->raycastTarget = false;
    auto& fill = Widget<platform::UiImage>(scene, "LevelBarFill", slider.gameObject(),
                                           {kCentre, {0.0f, 0.0f}, {700.0f, 30.0f}});
    fill.sprite = "level_bar_fill";
    fill.element()->raycastTarget = false;
    slider.SetFillElement(fill.element());
    hud.levelBarSlider = slider;
    hud.levelBarCurrentLevelText = Label(scene, "LevelBarCurrentLevel", part,
                                         {kTop, {-400.0f, 230.0f}, {90.0f, 48.0f}}, 40.0f, "1");
    hud.levelBarNextLevelText = Label(scene, "LevelBarNextLevel", part,
                                      {kTop, {400.0f, 230.0f}, {90.0f, 48.0f}}, 40.0f, "2");
}

void BuildSpeedButtons(platform::Scene& scene, platform::GameObject& part,
                       const GameContext& context) {
    auto& slow = Widget<platform::UiButton>(scene, "SlowTimeScaleButton", part,
                                            {kTopLeft, {90.0f, 330.0f}, {110.0f, 90.0f}});
    auto& faster = Widget<platform::UiButton>(scene, "IncreaseTimeScaleButton", part,
                                              {kTopLeft, {330.0f, 330.0f}, {110.0f, 90.0f}});
    Widget<platform::UiImage>(scene, "SlowTimeScaleIcon", slow.gameObject(),
                              {kCentre, {0.0f, 0.0f}, {110.0f, 90.0f}})
        .sprite = "speed_down";
    Widget<platform::UiImage>(scene, "IncreaseTimeScaleIcon", faster.gameObject(),
                              {kCentre, {0.0f, 0.0f}, {110.0f, 90.0f}})
        .sprite = "speed_up";
    platform::UiText& label = Label(scene, "CurrentTimeScaleText", part,
                                    {kTopLeft, {210.0f, 330.0f}, {120.0f, 60.0f}}, 44.0f, "1x");

    // The buttons are bound when the manager is created, so its fields are set first.
    platform::GameObject& managerObject = scene.CreateObject("TimeManager", &part);
    TimeManager& manager = managerObject.AddComponent<TimeManager>();
    manager.slowTimeScaleBtn = slow;
    manager.increaseTimeScaleBtn = faster;
    manager.currentTimeScaleText = label;
    manager.timeScales = context.assets.sceneSettings->timeScales;
}

void BuildUpgradeBlock(platform::Scene& scene, platform::GameObject& part,
                       const GameContext& context, GameUIController& hud) {
    platform::UiElement& block =
        Element(scene, "UpgradesBlock", part, {kBottom, {0.0f, -330.0f}, {1080.0f, 660.0f}});
    block.raycastTarget = false;
    hud.upgradesBlockAnimator =
        block.gameObject().AddComponent<platform::Animator>(context.assets.upgradesBlockAnimator);
    platform::UiElement& chapters = Element(scene, "UpgradesChaptersHolder", block.gameObject(),
                                            {kTop, {0.0f, 60.0f}, {1000.0f, 120.0f}});
    chapters.raycastTarget = false;
    platform::UiElement& items = Element(scene, "UpgradesHolder", block.gameObject(),
                                         {kTop, {0.0f, 390.0f}, {1000.0f, 520.0f}});
    items.raycastTarget = false;
    hud.upgradesChaptersHolder = chapters.gameObject();
    hud.upgradesHolder = items.gameObject();
}

}  // namespace

platform::GameObject& BuildHud(platform::Scene& scene, const GameContext& context) {
    platform::GameObject& canvasObject = scene.CreateObject("ScreenCanvas");
    canvasObject.SetLayer(layers::kUi);
    canvasObject.AddComponent<platform::UiCanvas>();

    platform::UiElement& gamePart =
        Element(scene, "GamePart", canvasObject, {kCentre, {0.0f, 0.0f}, {1080.0f, 1920.0f}});
    gamePart.StretchToParent();
    gamePart.raycastTarget = false;
    platform::GameObject& part = gamePart.gameObject();

    GameUIController& hud =
        scene.CreateObject("GameUIController", &part).AddComponent<GameUIController>();
    BuildHealth(scene, part, hud);
    BuildLevelBar(scene, part, hud);
    platform::UiText& alert =
        Label(scene, "AlertText", part, {kCentre, {0.0f, -420.0f}, {900.0f, 120.0f}}, 96.0f);
    alert.gameObject().SetActive(false);
    hud.alertText = alert;
    BuildSpeedButtons(scene, part, context);
    BuildUpgradeBlock(scene, part, context, hud);
    return canvasObject;
}

}  // namespace builders
