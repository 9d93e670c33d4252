/*
 * Tests the button's own state first, then walks up through the canvas groups above.
 */
#include "platform/ui/ui_button.h"

namespace platform {

bool UiButton::IsInteractable() const {
    if (!interactable || !IsActive()) return false;
    const UiElement* own = element();
    return own != nullptr && own->GroupInteractable();
}

}  // namespace platform
