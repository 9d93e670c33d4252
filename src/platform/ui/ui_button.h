#pragma once
// UiButton: raises onClick when the pointer is pressed and released over it
// while it can be clicked (see UiSystem for how a click is found).
//
// A button that cannot be clicked (interactable false, component disabled,
// or a canvas group above it not interactable) still takes the pointer: it
// does not click, and neither does anything under it.

#include "platform/event/event.h"
#include "platform/ui/ui_component.h"

namespace platform {

class UiButton final : public UiComponent {
public:
    Event<> onClick;
    bool interactable = true;

    // Active, interactable, and every canvas group above it interactable.
    bool IsInteractable() const;
};

}  // namespace platform
