#pragma once
// MenuManager: holds the authored list of menu tabs for the scene.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "ui/menu/menu_section_so.h"

class MenuManager final : public platform::Component {
public:
    // Registered when created; a second manager destroys its own object.
    static inline MenuManager* instance = nullptr;

    // In tab order; shared with the loaded assets, which outlive scenes.
    std::shared_ptr<const std::vector<MenuSectionSO>> menuSectionsData;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};
