#pragma once
// Horizontal and vertical layout: places the active UI children of the
// element one after another, in sibling order, inside its rect less the
// padding, `spacing` apart. Inactive children are skipped and left where
// they were. The run of children, and each child across the run, sits in
// the free room by childAlignment.
//
// Without size control a child keeps its current size. controlChildWidth
// (controlChildHeight) sets the children's widths (heights): along the run
// the room is shared equally, across it each child fills the padded rect.
//
// Children are re-anchored to the element's top-left (UiElement::SetRectIn).
// Laying out happens when the UiSystem steps (before it reads the pointer,
// and again late in the frame, outer layouts first) or on LayOut().

#include <vector>

#include "platform/ui/ui_component.h"
#include "platform/ui/ui_style.h"

namespace platform {

struct UiPadding {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

enum class UiAxis { Horizontal, Vertical };

class UiLayoutGroup : public UiComponent {
public:
    float spacing = 0.0f;
    UiPadding padding;
    UiAlignment childAlignment = UiAlignment::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;

    UiAxis axis() const { return _axis; }
    // Places the children now, from this element's current rect.
    void LayOut();
    // The same, given this element's canvas rect.
    void LayOutIn(const UiRect& rect);

protected:
    explicit UiLayoutGroup(UiAxis axis) : _axis(axis) {}
    // Joins the UiSystem, which lays active layouts out every frame.
    void OnCreated() override;

private:
    UiAxis _axis;
    // Reused so that a steady frame does not allocate.
    std::vector<UiElement*> _children;
    std::vector<Vec2> _sizes;
};

class UiHorizontalLayout final : public UiLayoutGroup {
public:
    UiHorizontalLayout() : UiLayoutGroup(UiAxis::Horizontal) {}
};

class UiVerticalLayout final : public UiLayoutGroup {
public:
    UiVerticalLayout() : UiLayoutGroup(UiAxis::Vertical) {}
};

}  // namespace platform
