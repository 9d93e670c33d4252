/*
 * Connects the chapter tabs, the upgrade rows and the menu's tab bar. Setup has
 * UpgradesChaptersUIManager build the tabs with the first one selected, which raises
 * chapterChanged and so fills upgradesHolder through UpgradesUIManager. The two halves of Setup
 * are independent: a missing chapter manager is logged, and the purchase listener is still added.
 */
#include "ui/menu/permanent_upgrades_menu_section.h"

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "progression/upgrades_manager.h"
#include "ui/menu/menu_ui_controller.h"
#include "ui/upgrades_chapters_ui_manager.h"
#include "ui/upgrades_ui_manager.h"

void PermanentUpgradesMenuSection::Setup() {
    UpgradesChaptersUIManager* chapters = UpgradesChaptersUIManager::instance;
    if (!chapters) {
        platform::Log::Error(
            "There is no chapter tab manager; the permanent upgrades show no tabs");
    } else {
        // Subscribed before the tabs are built: building them selects the
        // first chapter, and that selection lists its rows.
        _chapterChanged =
            platform::Subscribe(chapters->chapterChanged, [this](UpgradeChapterType chapterType) {
                // Looked up at each change and not captured, so a list or holder that has gone
                // since is logged instead of used.
                UpgradesUIManager* list = UpgradesUIManager::instance;
                platform::GameObject* holder = upgradesHolder.Get();
                if (!list || !holder) {
                    platform::Log::Error(
                        "There is no upgrade list or holder; no permanent upgrade rows shown");
                    return;
                }
                list->SetupUpgrades(*holder, chapterType, true);
            });
        if (platform::GameObject* tabsHolder = upgradesChaptersHolder.Get()) {
            // The first flag selects a chapter at once; the second, false, makes a tap on the
            // selected tab do nothing, so its rows stay listed.
            chapters->SetupChapters(*tabsHolder, true, false);
        } else {
            platform::Log::Error("The permanent upgrades section has no holder for its tabs");
        }
    }

    if (!UpgradesManager::instance) {
        platform::Log::Error("The permanent upgrades section needs the upgrades manager");
        return;
    }
    _upgradeMade = platform::Subscribe(UpgradesManager::instance->upgradeMade, [] {
        if (MenuUIController::instance) {
            // The restyle selects whatever type it is given, so this section passes its own to
            // keep its tab selected.
            MenuUIController::instance->UpdateMenuSectionItems(MenuSectionType::PermanentUpgrades);
        }
    });
}

void PermanentUpgradesMenuSection::OnDestroyed() {
    _chapterChanged.Reset();
    _upgradeMade.Reset();
}
