/*
 * Places an element's UI children in a row or column inside its padded rect. LayOutIn first
 * measures every child, then positions them, since alignment needs the run's total length.
 * _children and _sizes are parallel scratch lists, refilled on each call.
 */
#include "platform/ui/ui_layout_group.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace platform {

void UiLayoutGroup::LayOut() {
    if (const UiElement* self = element()) LayOutIn(self->CanvasRect());
}

void UiLayoutGroup::LayOutIn(const UiRect& rect) {
    UiElement* self = element();
    if (self == nullptr) return;

    _children.clear();
    self->UiChildren(_children);
    // Also protects the arithmetic below, where size() - 1 would wrap and the share would divide
    // by zero.
    if (_children.empty()) return;

    const UiRect inner{
        rect.position + Vec2{padding.left, padding.top},
        glm::max(rect.size - Vec2{padding.left + padding.right, padding.top + padding.bottom},
                 Vec2{0.0f})};
    // Index of the run's axis in a Vec2, and of the one across it.
    const int along = _axis == UiAxis::Horizontal ? 0 : 1;
    const int across = 1 - along;
    const bool controlAlong = along == 0 ? controlChildWidth : controlChildHeight;
    const bool controlAcross = across == 0 ? controlChildWidth : controlChildHeight;
    const float gaps = spacing * static_cast<float>(_children.size() - 1);
    // Equal share once the gaps are taken out: length 320, three children and spacing 10 give (320
    // - 20) / 3 = 100.
    const float sharedLength =
        std::max(0.0f, (inner.size[along] - gaps) / static_cast<float>(_children.size()));

    // Sizes first: the run's length decides where it starts.
    _sizes.clear();
    float runLength = gaps;
    for (UiElement* child : _children) {
        Vec2 size = child->RectIn(rect).size;
        if (controlAlong) size[along] = sharedLength;
        if (controlAcross) size[across] = inner.size[across];
        _sizes.push_back(size);
        runLength += size[along];
    }

    const Vec2 align = AlignmentFraction(childAlignment);
    // Leftover space goes before the run by the alignment fraction: 300 inner, 200 run, fraction
    // 0.5 starts 50 in. An overlong run makes it negative.
    float cursor = inner.position[along] + (inner.size[along] - runLength) * align[along];
    for (std::size_t i = 0; i < _children.size(); ++i) {
        const Vec2 size = _sizes[i];
        Vec2 position{0.0f};
        position[along] = cursor;
        position[across] =
            inner.position[across] + (inner.size[across] - size[across]) * align[across];
        _children[i]->SetRectIn(rect, UiRect{position, size});
        cursor += size[along] + spacing;
    }
}

void UiLayoutGroup::OnCreated() {
    UiComponent::OnCreated();
    scene().Service<UiSystem>().Register(*this);
}

}  // namespace platform
