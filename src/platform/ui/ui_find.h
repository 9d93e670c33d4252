#pragma once
// Lookups by object name in the scene's UI, for scripts and tests:
//
//   platform::FindButton(scene, "PlayButton")->onClick.Add(...);
//
// Searches the canvas trees (canvases in creation order, each depth-first,
// parents before children) and includes inactive elements, so a caller may
// find a hidden panel and show it. Elements outside any canvas are not
// found. Returns nullptr when nothing matches; the pointer is for use within
// the call (hold a Ref<T> across frames).

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_element.h"

namespace platform {

class UiButton;

// The first element named `name` for which `accept` holds (all when null).
UiElement* FindElement(Scene& scene, std::string_view name,
                       bool (*accept)(const UiElement&) = nullptr);

// The T on the first element named `name` that has one.
template <class T>
T* FindUi(Scene& scene, std::string_view name) {
    UiElement* element = FindElement(scene, name, [](const UiElement& candidate) {
        return candidate.gameObject().GetComponent<T>() != nullptr;
    });
    return element ? element->gameObject().GetComponent<T>() : nullptr;
}

UiButton* FindButton(Scene& scene, std::string_view name);

}  // namespace platform
