#pragma once
// MenuSection: the base of every section the menu shows in its sections area,
// one at a time. A section is built from its template each time it opens and
// destroyed when another opens; what it creates lives below it and goes with
// it, and so do the subscriptions it holds.

#include "platform/core/component.h"
#include "platform/core/object_template.h"
#include "ui/menu/menu_section_so.h"

class MenuSection : public platform::Component {
public:
    // Tells the section's type; set by MenuSectionsController before Setup.
    MenuSectionSO menuSectionData;

    // Fills the section with current values; nothing in the base.
    virtual void Setup() {}
    // Destroys the section's own object (and with it all it created).
    virtual void CloseSection();
};

// A section's template: the recipe builds an object carrying a MenuSection;
// menuSectionData says which type it is without building it.
struct MenuSectionPrefab {
    platform::ObjectTemplate recipe;
    MenuSectionSO menuSectionData;
};
