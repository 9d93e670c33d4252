#pragma once
// PermanentUpgradesMenuSection: the chapter tabs and the rows of permanent
// upgrades bought with gold. After every purchase it has the tab bar
// recompute the badge, so the badge follows what the player can still buy.

#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "ui/menu/menu_section.h"

namespace platform {
class GameObject;
}  // namespace platform

class PermanentUpgradesMenuSection final : public MenuSection {
public:
    // UI parents of the upgrade rows and of the chapter tabs; both below
    // this section, so what is built there goes with it.
    platform::Ref<platform::GameObject> upgradesHolder;
    platform::Ref<platform::GameObject> upgradesChaptersHolder;

    void Setup() override;

protected:
    void OnDestroyed() override;

private:
    platform::Subscription _chapterChanged;
    platform::Subscription _upgradeMade;
};
