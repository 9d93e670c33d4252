/*
 * Resolves a name to a UI element by walking the canvas trees and stopping at the first hit.
 * FindElement tests each canvas's own element, then hands its subtree to FindBelow, which
 * recurses. A same-named element that accept refuses does not end the search.
 */
#include "platform/ui/ui_find.h"

#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// A destroyed child is skipped with its whole subtree. A child without a UiElement cannot match,
// but its descendants are still searched.
UiElement* FindBelow(const GameObject& object, std::string_view name,
                     bool (*accept)(const UiElement&)) {
    for (Transform* child : object.transform().children()) {
        GameObject& childObject = child->gameObject();
        if (childObject.IsDestroyed()) continue;
        UiElement* element = childObject.GetComponent<UiElement>();
        if (element && childObject.name() == name && (accept == nullptr || accept(*element))) {
            return element;
        }
        if (UiElement* deeper = FindBelow(childObject, name, accept)) return deeper;
    }
    return nullptr;
}

}  // namespace

UiElement* FindElement(Scene& scene, std::string_view name, bool (*accept)(const UiElement&)) {
    const UiSystem* system = scene.FindService<UiSystem>();
    // A scene without a UiSystem counts as no match.
    if (system == nullptr) return nullptr;
    std::vector<UiCanvas*> canvases;
    system->Canvases(canvases);
    for (const UiCanvas* canvas : canvases) {
        UiElement* root = canvas->element();
        const GameObject& rootObject = root->gameObject();
        if (rootObject.name() == name && (accept == nullptr || accept(*root))) return root;
        if (UiElement* found = FindBelow(rootObject, name, accept)) return found;
    }
    return nullptr;
}

UiButton* FindButton(Scene& scene, std::string_view name) { return FindUi<UiButton>(scene, name); }

}  // namespace platform
