#pragma once
// MenuSectionsController: shows one menu section at a time under
// menuSectionsHolder, building it from its template when its tab is pressed
// and destroying the one shown before.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "ui/menu/menu_section.h"
#include "ui/menu/menu_section_type.h"

namespace platform {
class GameObject;
}  // namespace platform

class MenuSectionsController final : public platform::Component {
public:
    // Registered when created; a second controller destroys its own object.
    static inline MenuSectionsController* instance = nullptr;

    platform::Ref<platform::GameObject> menuSectionsHolder;
    std::vector<MenuSectionPrefab> menuSectionsPrefabs;

    // The same type as the shown section: nothing. Otherwise the shown one is
    // closed first; without a template for the type the area stays empty.
    void OpenSection(MenuSectionType menuSectionType);
    // The first template of that type, or nullptr (an empty list is logged).
    const MenuSectionPrefab* GetMenuSectionPrefabByType(MenuSectionType menuSectionType) const;

    // The shown section, or nullptr.
    MenuSection* currentMenuSection() const { return _currentMenuSection.Get(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    platform::Ref<MenuSection> _currentMenuSection;
};
