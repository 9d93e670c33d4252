#pragma once
// Helpers for the UI tests: quick element placement and rect matchers.

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_rect.h"

namespace platform {

inline void PrintTo(const UiRect& rect, std::ostream* os) {
    *os << "{pos (" << rect.position.x << ", " << rect.position.y << "), size (" << rect.size.x
        << ", " << rect.size.y << ")}";
}

}  // namespace platform

namespace ui_test {

using platform::GameObject;
using platform::Scene;
using platform::UiCanvas;
using platform::UiElement;
using platform::UiRect;
using platform::Vec2;

MATCHER_P(RectNear, expected, "") {
    const float tolerance = 1e-3f;
    const bool near = std::abs(arg.position.x - expected.position.x) < tolerance &&
                      std::abs(arg.position.y - expected.position.y) < tolerance &&
                      std::abs(arg.size.x - expected.size.x) < tolerance &&
                      std::abs(arg.size.y - expected.size.y) < tolerance;
    // The listener's stream may be null when gmock only wants the verdict.
    if (!near && result_listener->stream() != nullptr) {
        *result_listener << "expected ";
        platform::PrintTo(expected, result_listener->stream());
    }
    return near;
}

inline UiRect Rect(float x, float y, float width, float height) {
    return UiRect{Vec2{x, y}, Vec2{width, height}};
}

// A screen canvas at the reference resolution.
inline UiCanvas& MakeCanvas(Scene& scene, std::string name = "Canvas") {
    return scene.CreateObject(std::move(name)).AddComponent<UiCanvas>();
}

// An element at a fixed rect inside its parent (anchored and pivoted top-left).
inline UiElement& MakeElement(Scene& scene, std::string name, GameObject& parent, UiRect rect) {
    UiElement& element = platform::CreateUiElement(scene, std::move(name), &parent);
    element.anchorMin = Vec2{0.0f};
    element.anchorMax = Vec2{0.0f};
    element.pivot = Vec2{0.0f};
    element.anchoredPosition = rect.position;
    element.sizeDelta = rect.size;
    return element;
}

}  // namespace ui_test
