#pragma once
// Small helpers for building screen UI in code: an element with a widget,
// placed by anchors in the 1080 x 1920 reference canvas.

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_element.h"

namespace builders {

struct Placement {
    platform::Vec2 anchor{0.5f, 0.5f};  // anchorMin = anchorMax, from the top-left
    platform::Vec2 position{0.0f};      // canvas units, +y down
    platform::Vec2 size{100.0f, 100.0f};
};

inline platform::UiElement& Element(platform::Scene& scene, std::string name,
                                    platform::GameObject& parent, const Placement& placement) {
    platform::UiElement& element = platform::CreateUiElement(scene, std::move(name), &parent);
    element.anchorMin = placement.anchor;
    element.anchorMax = placement.anchor;
    element.anchoredPosition = placement.position;
    element.sizeDelta = placement.size;
    return element;
}

template <class T>
T& Widget(platform::Scene& scene, std::string name, platform::GameObject& parent,
          const Placement& placement) {
    platform::UiElement& element = Element(scene, std::move(name), parent, placement);
    return element.gameObject().template AddComponent<T>();
}

}  // namespace builders
