#include "platform/ui/ui_component.h"

#include "platform/core/game_object.h"

namespace platform {

UiElement* UiComponent::element() const {
    // Looked up lazily, so template code may reach it before OnCreated.
    if (!_element) _element = gameObject().GetComponent<UiElement>();
    return _element.Get();
}

void UiComponent::OnCreated() {
    if (element() == nullptr) _element = gameObject().AddComponent<UiElement>();
}

}  // namespace platform
