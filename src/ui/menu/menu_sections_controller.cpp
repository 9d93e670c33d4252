/*
 * Keeps at most one menu section alive under menuSectionsHolder. A request for another type closes
 * the shown section, takes the first template of that type, instantiates it, gives it its data and
 * then calls Setup. _currentMenuSection carries the state between calls: both the same-type test
 * and the closing step go through it.
 */
#include "ui/menu/menu_sections_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"

void MenuSectionsController::OnCreated() {
    if (instance && instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance = this;
}

void MenuSectionsController::OnDestroyed() {
    // The test keeps a duplicate, which never registered, from clearing the first controller's
    // registration.
    if (instance == this) instance = nullptr;
}

void MenuSectionsController::OpenSection(MenuSectionType menuSectionType) {
    if (MenuSection* shown = _currentMenuSection.Get()) {
        if (shown->menuSectionData.menuSectionType == menuSectionType) return;
        shown->CloseSection();
    }
    // Cleared before the lookup: without a template the area stays empty and
    // nothing may still name the closed section.
    _currentMenuSection.Reset();

    const MenuSectionPrefab* prefab = GetMenuSectionPrefabByType(menuSectionType);
    if (prefab == nullptr || !prefab->recipe.IsValid()) return;

    platform::GameObject& object = scene().Instantiate(prefab->recipe, menuSectionsHolder.Get());
    MenuSection* section = object.GetComponent<MenuSection>();
    if (section == nullptr) {
        platform::Log::Error("The menu section template \"{0}\" builds no section",
                             prefab->recipe.name());
        // The object already hangs under the holder, so it has to be removed again;
        // _currentMenuSection was reset above and stays empty.
        scene().Destroy(object);
        return;
    }
    // The data and the current reference are in place before Setup runs, so code reached from
    // Setup can already read both.
    section->menuSectionData = prefab->menuSectionData;
    _currentMenuSection = section;
    section->Setup();
}

const MenuSectionPrefab* MenuSectionsController::GetMenuSectionPrefabByType(
    MenuSectionType menuSectionType) const {
    if (menuSectionsPrefabs.empty()) {
        platform::Log::Error("Menu sections prefabs list is empty");
        return nullptr;
    }
    for (const MenuSectionPrefab& prefab : menuSectionsPrefabs) {
        if (prefab.menuSectionData.menuSectionType == menuSectionType) return &prefab;
    }
    return nullptr;
}
