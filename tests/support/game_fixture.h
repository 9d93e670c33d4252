#pragma once
// A game scene over a temporary data folder and the real authored data, for
// tests of whole behaviours. The scene is built on construction; Reload()
// builds it again over the same folder, as leaving a run does.

#include <memory>
#include <optional>

#include "common/temp_folder.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/log/log_capture.h"
#include "platform/time/headless_driver.h"
#include "progression/json_data_manager.h"
#include "progression/upgrades_manager.h"
#include "scene/game_context.h"

// The authored data of assets/, loaded once per test binary.
const GameAssets& RealAssets();

class GameFixture {
public:
    // firstRunKnown: whether the preferences already hold "firstRun" (a
    // returning player) before the scene starts.
    explicit GameFixture(bool firstRunKnown = true);

    void Start();
    void Reload();
    void StepFrames(int frames) { driver->StepFrames(frames); }

    GameManager& game() const { return *GameManager::instance; }
    UpgradesManager& upgrades() const { return *UpgradesManager::instance; }
    JsonDataManager& data() const { return *JsonDataManager::instance; }
    CoreValues& core() const { return *GameManager::instance->coreValues; }
    std::filesystem::path SaveFile() const { return folder / "general.json"; }

    platform::LogCapture log;
    TempFolder folder;
    GameContext context;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::HeadlessDriver> driver;
};
