/*
 * Setup reads the permanent attack range and the level record from the managers, frames the
 * camera, writes the texts and ties the play button to GameManager::StartLevel. If either manager
 * is missing it stops before touching anything; a missing camera or widget only skips its own
 * step.
 */
#include "ui/menu/main_menu_section.h"

#include <fmt/format.h>

#include "effects/camera_controller.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/log/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "progression/upgrades_manager.h"

void MainMenuSection::Setup() {
    if (!UpgradesManager::instance || !GameManager::instance) {
        platform::Log::Error("The main menu section needs the game and upgrades managers");
        return;
    }
    const float attackRange = UpgradesManager::instance->GetUpgradeValue(
        UpgradeType::AttackRange, UpgradeValueType::UpgradeValue, true, 0);
    CameraController* camera =
        LevelsController::instance ? LevelsController::instance->cameraController.Get() : nullptr;
    if (camera) {
        camera->SetupOrthoSize(attackRange);
    } else {
        platform::Log::Error("There is no camera to frame the hero's attack range in the menu");
    }

    // Assigning replaces the subscription from an earlier Setup, so one press never starts the
    // level twice.
    if (platform::UiButton* button = playButton.Get()) {
        // StartLevel itself ignores a second press while the run is under way.
        _playClick = platform::Subscribe(button->onClick, [] {
            // Looked up at press time, so a manager destroyed since Setup makes the press do
            // nothing.
            if (GameManager::instance) GameManager::instance->StartLevel();
        });
    }

    if (platform::UiText* text = currentChapterLabelText.Get()) text->text = kChapterLabel;
    if (platform::UiText* text = currentChapterNameText.Get()) text->text = kChapterName;
    if (platform::UiText* text = currentLevelText.Get()) {
        text->text = fmt::format("{}", GameManager::instance->coreValues->maxLevel);
    }
}

void MainMenuSection::CloseSection() { MenuSection::CloseSection(); }

void MainMenuSection::OnDestroyed() { _playClick.Reset(); }
