#include "ui/menu/permanent_upgrades_menu_section.h"

#include "platform/log/log.h"
#include "progression/upgrades_manager.h"
#include "ui/menu/menu_ui_controller.h"

void PermanentUpgradesMenuSection::Setup() {
    // Seam: the chapter tabs and the upgrade rows arrive with the upgrade
    // panels: subscribe _chapterChanged to the chapters manager's
    // chapterChanged (listing the chapter's permanent rows under
    // upgradesHolder), then build the chapters under upgradesChaptersHolder.

    if (!UpgradesManager::instance) {
        platform::Log::Error("The permanent upgrades section needs the upgrades manager");
        return;
    }
    _upgradeMade = platform::Subscribe(UpgradesManager::instance->upgradeMade, [] {
        if (MenuUIController::instance) {
            MenuUIController::instance->UpdateMenuSectionItems(MenuSectionType::PermanentUpgrades);
        }
    });
}

void PermanentUpgradesMenuSection::OnDestroyed() {
    _chapterChanged.Reset();
    _upgradeMade.Reset();
}
