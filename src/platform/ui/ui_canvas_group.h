#pragma once
// UiCanvasGroup: settings that reach down the UI tree from its element. Alphas
// multiply down the tree (a renderer multiplies each widget's colour by
// UiElement::GroupAlpha()); a group that is not interactable switches off the
// buttons below it; a group that does not block raycasts hides its element
// and everything below from hit tests. A disabled group has no effect.

#include "platform/ui/ui_component.h"

namespace platform {

class UiCanvasGroup final : public UiComponent {
public:
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const { return _alpha; }
    // Clamped into [0, 1]; NaN is refused with a warning.
    void SetAlpha(float alpha);

private:
    float _alpha = 1.0f;
};

}  // namespace platform
