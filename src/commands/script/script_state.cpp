/*
 * Builds the JSON picture of the running game that scripts print and compare against.
 * BuildScriptState collects plain values from the game's managers and gets the rest from helpers
 * that search the shown interface for screens, texts and upgrade rows. A single key can be asked
 * for, and then only that value is computed. Managers are looked up afresh at each call, and most
 * values whose source is absent become null, while counts become 0.
 */
#include "commands/script/script_state.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "commands/ui_click.h"
#include "effects/effects_manager.h"
#include "effects/gold_coin.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/core/game_object.h"
#include "platform/io/json_write.h"
#include "platform/time/time.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_find.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "ui/upgrades_chapters_ui_manager.h"
#include "units/monster_controller.h"
#include "units/zuva_controller.h"

namespace {

using platform::GameObject;
using platform::JsonValue;

constexpr std::string_view kRowPrefix = "UpgradeRow_";

struct ScreenRoot {
    const char* screen;
    const char* root;
};
// The order here is the order of the "screens" array. The names must match kScriptScreens:
// ParseLine accepts a name from that list, and one without a row here would never count as shown,
// so its `until screen` would run to the limit.
constexpr ScreenRoot kScreenRoots[] = {
    {"menu", "MenuPart"},           {"game", "GamePart"}, {"lose", "LosePart"},
    {"settings", "SettingsWindow"}, {"ad", "AdScreen"},
};

// An active object under a hidden parent does not count as shown. A null element gives false, so
// lookups can be passed in directly.
bool Shown(const platform::UiElement* element) {
    return element && element->gameObject().activeInHierarchy();
}

// Calls visit for every shown object of the screen canvases, parents first,
// in the order hit tests and lookups walk them; `inRow` tells whether the
// object lies inside an upgrade row.
template <class Visit>
void WalkShown(GameObject& object, bool inRow, Visit& visit) {
    // Returning here leaves out everything below as well, since nothing under a hidden object is
    // shown.
    if (object.IsDestroyed() || !object.activeInHierarchy()) return;
    // Once true the flag is handed down to all descendants, and the row object itself already gets
    // it.
    const bool row = inRow || object.name().starts_with(kRowPrefix);
    visit(object, row);
    for (platform::Transform* child : object.transform().children())
        WalkShown(child->gameObject(), row, visit);
}

template <class Visit>
void WalkScreens(platform::Scene& scene, Visit visit) {
    const platform::UiSystem* ui = scene.FindService<platform::UiSystem>();
    if (!ui) return;
    std::vector<platform::UiCanvas*> canvases;
    ui->Canvases(canvases);
    for (platform::UiCanvas* canvas : canvases) {
        if (canvas->mode() != platform::UiCanvasMode::Screen) continue;
        WalkShown(canvas->gameObject(), false, visit);
    }
}

// Several screens can be listed at once: with the roots of both menu and settings active the
// result is ["menu", "settings"].
JsonValue Screens(platform::Scene& scene) {
    JsonValue screens = JsonValue::array();
    for (const ScreenRoot& root : kScreenRoots) {
        if (Shown(platform::FindElement(scene, root.root))) screens.push_back(root.screen);
    }
    return screens;
}

// Element name -> text of every shown text outside the rows. A name used
// again is keyed "Name#2", "Name#3"... in walking order, so no text hides
// another.
JsonValue Texts(platform::Scene& scene) {
    JsonValue texts = JsonValue::object();
    std::unordered_map<std::string, int> seen;
    WalkScreens(scene, [&](GameObject& object, bool inRow) {
        if (inRow) return;
        const platform::UiText* text = object.GetComponent<platform::UiText>();
        if (!text || !text->enabled()) return;
        // Counted only after the tests above, so hidden or disabled texts take no number. Three
        // shown texts called A become A, A#2 and A#3; if the first is hidden, the others move up
        // to A and A#2.
        const int count = ++seen[object.name()];
        const std::string key =
            count == 1 ? object.name() : object.name() + "#" + std::to_string(count);
        texts[key] = text->text;
    });
    return texts;
}

// The first object named `name` at or below `object`, shown or not.
GameObject* FindBelow(GameObject& object, std::string_view name) {
    // The search begins with the children, so object itself is not returned. It goes depth first:
    // all that lies under one child is searched before the next child. Hidden objects are found
    // too, so callers that care must test for that.
    for (platform::Transform* child : object.transform().children()) {
        GameObject& found = child->gameObject();
        if (found.IsDestroyed()) continue;
        if (found.name() == name) return &found;
        if (GameObject* deeper = FindBelow(found, name)) return deeper;
    }
    return nullptr;
}

// A missing object or text component gives null, which keeps it apart from a text that is empty.
JsonValue RowText(GameObject& row, std::string_view name) {
    GameObject* object = FindBelow(row, name);
    const platform::UiText* text = object ? object->GetComponent<platform::UiText>() : nullptr;
    return text ? JsonValue(text->text) : JsonValue(nullptr);
}

JsonValue Rows(platform::Scene& scene) {
    JsonValue rows = JsonValue::array();
    WalkScreens(scene, [&](GameObject& object, bool) {
        if (!object.name().starts_with(kRowPrefix)) return;
        // A closed upgrade block slides its rows off the screen but keeps
        // them active: a player no longer sees them.
        const platform::UiElement* element = object.GetComponent<platform::UiElement>();
        // Rows left out here take no index: if the first of three rows is off the screen, rows.0
        // is the second one.
        if (element && !IsOnScreen(*element)) return;
        const std::string type = object.name().substr(kRowPrefix.size());
        JsonValue row = JsonValue::object();
        row["upgradeType"] = type;
        row["name"] = RowText(object, "UpgradeNameText");
        row["value"] = RowText(object, "UpgradeValueText");
        row["price"] = RowText(object, "UpgradePriceText");
        // The button is found through the row's own type: a row named UpgradeRow_X is expected to
        // hold UpgradeButton_X. Without such a button "enabled" is null, not false.
        GameObject* buttonObject = FindBelow(object, "UpgradeButton_" + type);
        const platform::UiButton* button =
            buttonObject ? buttonObject->GetComponent<platform::UiButton>() : nullptr;
        row["enabled"] = button ? JsonValue(button->IsInteractable()) : JsonValue(nullptr);
        rows.push_back(std::move(row));
    });
    return rows;
}

// Main wins if both sections are shown; null means neither is.
JsonValue Section(platform::Scene& scene) {
    if (Shown(platform::FindElement(scene, "MainSection"))) return "Main";
    if (Shown(platform::FindElement(scene, "PermanentUpgradesSection"))) return "PermanentUpgrades";
    return nullptr;
}

// The tab is tested first, so a missing or hidden tab gives false. FindBelow also returns hidden
// objects, hence the separate test of the badge.
bool Badge(platform::Scene& scene) {
    platform::UiElement* tab = platform::FindElement(scene, "MenuTab_PermanentUpgrades");
    if (!Shown(tab)) return false;
    GameObject* badge = FindBelow(tab->gameObject(), "Badge");
    return badge && badge->activeInHierarchy();
}

// The chapter tab selected in the shown upgrade panel, by its type's name.
JsonValue Chapter() {
    const UpgradesChaptersUIManager* chapters = UpgradesChaptersUIManager::instance;
    const std::optional<UpgradeChapterType> selected =
        chapters ? chapters->SelectedChapter() : std::nullopt;
    return selected ? JsonValue(ToString(*selected)) : JsonValue(nullptr);
}

// read is called only when present is true, so the lambdas passed in may use the pointer they were
// guarded by without a test of their own.
template <class Read>
JsonValue OrNull(bool present, Read read) {
    return present ? JsonValue(read()) : JsonValue(nullptr);
}

// Gives 0 and not null without a spawner, so `expect aliveMonsters == 0` also holds where there is
// none. Empty references in the list are skipped.
int AliveMonsters() {
    if (!MonsterSpawner::instance) return 0;
    int alive = 0;
    for (const auto& monster : MonsterSpawner::instance->monsters)
        alive += monster && monster->IsAlive() ? 1 : 0;
    return alive;
}

// Landed and not yet taken by a collection: what a tap can still collect.
int LyingCoins() {
    // The test is the same as in ScriptRunner::TapCoin, but coins off the screen or under the
    // interface count here too, so tap-coin can fail while this is above 0.
    if (!EffectsManager::instance) return 0;
    int lying = 0;
    for (const auto& coin : EffectsManager::instance->currLevelGolds)
        lying += coin && !coin->isCollecting() ? 1 : 0;
    return lying;
}

}  // namespace

// Uses the same table and test as "screens", so the two agree. An unknown name gives false.
bool IsScreenShown(platform::Scene& scene, std::string_view screen) {
    for (const ScreenRoot& root : kScreenRoots) {
        if (screen == root.screen) return Shown(platform::FindElement(scene, root.root));
    }
    return false;
}

// An empty only builds every key; otherwise the result holds just the named top-level key, and a
// name that matches none gives an empty object.
JsonValue BuildScriptState(platform::Scene& scene, std::string_view only) {
    const GameManager* game = GameManager::instance;
    const CoreValues* core = game ? game->coreValues.get() : nullptr;
    const LevelsController* levels = LevelsController::instance;
    const ZuvaController* hero = levels ? levels->zuvaController.Get() : nullptr;

    JsonValue state = JsonValue::object();
    // Values come as functions so that a key that was not asked for costs no walk through the
    // interface.
    const auto add = [&](const char* key, auto read) {
        if (only.empty() || only == key) state[key] = read();
    };
    using platform::json::Number;
    add("screens", [&] { return Screens(scene); });
    add("currLevel", [&] { return OrNull(levels, [&] { return levels->currLevel; }); });
    add("isLevel", [&] { return OrNull(game, [&] { return game->isLevel; }); });
    add("levelTimer", [&] { return OrNull(levels, [&] { return Number(levels->levelTimer); }); });
    add("hp", [&] { return OrNull(hero, [&] { return Number(hero->hp); }); });
    add("initialHp", [&] { return OrNull(hero, [&] { return Number(hero->initialHp); }); });
    // The amount is read through game but guarded by core: core is set only when game is, so one
    // test covers both.
    add("exp", [&] {
        return OrNull(core, [&] { return Number(game->GetCurrencyAmount(CurrencyType::Exp)); });
    });
    add("gold", [&] {
        return OrNull(core, [&] { return Number(game->GetCurrencyAmount(CurrencyType::Gold)); });
    });
    add("goldEarnedOnLvl",
        [&] { return OrNull(core, [&] { return Number(core->goldEarnedOnLvl); }); });
    add("maxLevel", [&] { return OrNull(core, [&] { return core->maxLevel; }); });
    add("aliveMonsters", [] { return AliveMonsters(); });
    add("lyingCoins", [] { return LyingCoins(); });
    add("timeScale", [] { return Number(platform::Time::timeScale()); });
    add("texts", [&] { return Texts(scene); });
    add("rows", [&] { return Rows(scene); });
    add("chapter", [] { return Chapter(); });
    add("section", [&] { return Section(scene); });
    add("badge", [&] { return Badge(scene); });
    return state;
}
