#pragma once
// UiComponent: base of every component that lives on a UI element's object
// (canvas, widgets, groups, layouts). It needs a UiElement on the same object
// and adds one when it is created without.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_element.h"

namespace platform {

class UiComponent : public Component {
public:
    // The UiElement on this object, or nullptr once it has been destroyed.
    UiElement* element() const;

protected:
    UiComponent() = default;
    // Finds or adds the UiElement. Subclasses that override call this first.
    void OnCreated() override;

private:
    mutable Ref<UiElement> _element;
};

}  // namespace platform
