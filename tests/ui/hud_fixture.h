/*
 * Puts together a small HUD scene in code and lets a test advance it frame by frame. The engine is
 * given BuildScreen as its scene builder; that creates the managers and widgets, gives the
 * animator a two-state controller, and hands the widget pointers to the GameUIController. A
 * derived test changes state through the same pointers, calls Frames, and then reads the widgets.
 * The pointers do not own their objects, so they are usable just as long as the engine's scene
 * keeps those objects.
 */
#pragma once
// A hand-built level screen for the HUD tests: a screen canvas holding the
// HUD widgets, the upgrade block's animator, a GameManager and a
// LevelsController, and the GameUIController wired to all of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/time/headless_driver.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "ui/game_ui_controller.h"

namespace hud_test {

// The object is made through CreateUiElement, so it already carries a UiElement when T is added
// beside it. The result is the component; callers reach the object through gameObject(), as the
// alert does.
template <class T>
T& MakeWidget(platform::Scene& scene, const char* name, platform::GameObject& parent) {
    platform::UiElement& element = platform::CreateUiElement(scene, name, &parent);
    return element.gameObject().template AddComponent<T>();
}

// Two states the bool "IsOpen" switches between, as the authored block does.
inline std::shared_ptr<const platform::AnimatorControllerData> UpgradesBlockController() {
    using namespace platform;
    auto data = std::make_shared<AnimatorControllerData>();
    data->source = "hud_test";
    AnimatorParameterData isOpen;
    isOpen.name = "IsOpen";
    isOpen.type = AnimatorParameterType::Bool;
    data->parameters.push_back(isOpen);
    AnimatorStateData closed;
    closed.name = "Closed";
    AnimatorStateData open;
    open.name = "Open";
    AnimatorConditionData whenOpen;
    // An index into data->parameters, where IsOpen is the sole entry. Inserting another parameter
    // ahead of it would silently redirect both conditions.
    whenOpen.parameter = 0;
    whenOpen.mode = AnimatorConditionMode::True;
    // The copy keeps the parameter index, so the two conditions differ in mode alone and exactly
    // one of them holds for a given IsOpen.
    AnimatorConditionData whenClosed = whenOpen;
    whenClosed.mode = AnimatorConditionMode::False;
    AnimatorTransitionData toOpen;
    // State indices follow the order of data->states: 0 is Closed and 1 is Open.
    toOpen.from = 0;
    toOpen.to = 1;
    toOpen.conditions = {whenOpen};
    AnimatorTransitionData toClosed;
    toClosed.from = 1;
    toClosed.to = 0;
    toClosed.conditions = {whenClosed};
    // Transitions must be attached before the states are listed below, because the braced list
    // copies both states as they are then.
    closed.transitions = {toOpen};
    open.transitions = {toClosed};
    data->states = {closed, open};
    return data;
}

class HudTest : public testing::Test {
protected:
    // The lambda captures this and writes to the fixture's members, so the pointers need their
    // nullptr initialisers to have run before the engine can call it.
    HudTest() : engine([this](platform::Scene& scene) { BuildScreen(scene); }), driver(engine) {}

    void BuildScreen(platform::Scene& scene) {
        using namespace platform;
        game = &scene.CreateObject("GameManager")
                    .AddComponent<GameManager>(std::make_shared<GameProperties>());
        levels = &scene.CreateObject("LevelsController").AddComponent<LevelsController>();
        GameObject& canvas = scene.CreateObject("Canvas").AddComponent<UiCanvas>().gameObject();
        alert = &MakeWidget<UiText>(scene, "Alert", canvas);
        // Starts hidden, so an active alert in a test means that something switched it on.
        alert->gameObject().SetActive(false);
        slider = &MakeWidget<UiSlider>(scene, "LevelBar", canvas);
        currentLevel = &MakeWidget<UiText>(scene, "CurrentLevel", canvas);
        nextLevel = &MakeWidget<UiText>(scene, "NextLevel", canvas);
        hpFill = &MakeWidget<UiImage>(scene, "HpFill", canvas);
        hpText = &MakeWidget<UiText>(scene, "HpText", canvas);
        block = &scene.CreateObject("UpgradesBlock", &canvas)
                     .AddComponent<Animator>(UpgradesBlockController());
        // The references are assigned once AddComponent has returned, so they are not yet set
        // while the component is being constructed.
        hud = &scene.CreateObject("Hud").AddComponent<GameUIController>();
        hud->upgradesBlockAnimator = block;
        hud->alertText = alert;
        hud->levelBarSlider = slider;
        hud->levelBarCurrentLevelText = currentLevel;
        hud->levelBarNextLevelText = nextLevel;
        hud->hpBarFill = hpFill;
        hud->hpText = hpText;
    }

    platform::Scene& scene() { return engine.scene(); }
    void Frames(int frames) { driver.StepFrames(frames); }

    // Declared before the engine: its builder fills them in.
    GameManager* game = nullptr;
    LevelsController* levels = nullptr;
    platform::UiText* alert = nullptr;
    platform::UiSlider* slider = nullptr;
    platform::UiText* currentLevel = nullptr;
    platform::UiText* nextLevel = nullptr;
    platform::UiImage* hpFill = nullptr;
    platform::UiText* hpText = nullptr;
    platform::Animator* block = nullptr;
    GameUIController* hud = nullptr;

    // Must stay ahead of the driver, which is constructed from it and is destroyed first.
    platform::Engine engine;
    platform::HeadlessDriver driver;
};

}  // namespace hud_test
