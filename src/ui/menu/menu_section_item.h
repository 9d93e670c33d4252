#pragma once
// MenuSectionItem: one tab of the menu's tab bar: its background (selected
// or not), its icon, its button and its badge. A locked tab shows no icon
// and cannot be pressed; a padlock in the icon's place tells the player so.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "ui/menu/menu_section_so.h"

namespace platform {
class GameObject;
class UiButton;
class UiImage;
}  // namespace platform

class MenuSectionItem final : public platform::Component {
public:
    platform::Ref<platform::UiImage> bgImage;
    platform::Ref<platform::UiImage> iconImage;
    platform::Ref<platform::UiButton> selectBtn;
    // The badge: shown while some permanent upgrade is affordable.
    platform::Ref<platform::GameObject> alertObj;
    // The padlock: shown only on a locked tab.
    platform::Ref<platform::GameObject> lockObj;
    MenuSectionSO menuSectionSo;

    void SetupItem(const MenuSectionSO& menuSectionSO);
    // The background sprites are MenuUIController's, so every tab shares one look.
    void ChangeSelection(bool status);
    // The badge of the permanent-upgrades tab; other tabs are left alone.
    void UpdateSection();
};
