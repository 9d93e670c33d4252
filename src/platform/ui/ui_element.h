#pragma once
// UiElement: the rectangle of one UI node, anchored to its UI parent's rect.
//
// The UI tree rides on the object tree: an element's UI parent is the nearest
// ancestor object that has a UiElement (objects without one in between are
// looked through), and its UI children are the nearest such descendants, in
// sibling order. An element without a UI parent is a UI root; a root with a
// UiCanvas is the top of a canvas, the only kind of tree that is laid out,
// hit-tested and drawn.
//
// UI space: canvas units (reference pixels for a screen canvas), origin at
// the top-left, y down. Anchors and pivot are fractions of a rect from its
// top-left: (0, 0) top-left, (1, 1) bottom-right. anchoredPosition moves the
// pivot away from the anchor point (+y moves down); sizeDelta is what the
// rect adds to the anchors' span (its whole size when both anchors meet).
//
// Rects are computed on demand from the ancestor chain, so they are right
// after any change anywhere above (anchors, re-parenting, a canvas resized)
// with nothing to go stale; a query costs one step per UI ancestor.
//
// One UiElement per object: widgets add it when it is missing, so add it
// before them outside a build (inside a build the order does not matter).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class GameObject;
class Scene;
class UiCanvas;

class UiElement final : public Component {
public:
    ~UiElement() override;

    // The live UiElement of object, or nullptr; a lookup without a search.
    static UiElement* Of(const GameObject& object);

    // Anchors are clamped into [0, 1]² and anchorMax is kept >= anchorMin
    // when rects are computed; the fields hold what was written.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    // Hit tests see this element only when set (its children regardless).
    bool raycastTarget = true;

    // Fills the parent rect, inset by the given margins.
    void StretchToParent(float left = 0.0f, float top = 0.0f, float right = 0.0f,
                         float bottom = 0.0f);
    // Anchors to the parent's top-left and sets position and size so that
    // RectIn(parentRect) == rect. Layouts place children this way.
    void SetRectIn(const UiRect& parentRect, const UiRect& rect);

    // --- tree ---
    UiElement* UiParent() const;
    bool IsUiRoot() const { return UiParent() == nullptr; }
    UiElement& UiRoot();
    // Appends the UI children in sibling order; inactive ones only on request.
    void UiChildren(std::vector<UiElement*>& out, bool includeInactive = false) const;
    // The canvas on this tree's root, or nullptr when the root has none.
    UiCanvas* Canvas() const;

    // --- rects ---
    // This element's rect inside a given parent rect (UI space).
    UiRect RectIn(const UiRect& parentRect) const;
    // In canvas units. A canvas root covers its canvas; a tree without a
    // canvas is placed in an empty rect at the origin.
    UiRect CanvasRect() const;
    // In screen pixels (origin top-left, y down) for a screen canvas; for a
    // world canvas or no canvas, the same as CanvasRect().
    UiRect ScreenRect() const;

    // --- canvas groups (active UiCanvasGroup components on this element and
    // its UI ancestors) ---
    // Product of the groups' alphas; 1 without groups.
    float GroupAlpha() const;
    // False when any group is not interactable.
    bool GroupInteractable() const;
    // False when any group does not block raycasts: then neither this element
    // nor anything below it is hit.
    bool GroupBlocksRaycasts() const;

protected:
    void OnCreated() override;

private:
    friend class UiSystem;
    // A layout pass's memo of CanvasRect(), valid while _passStamp equals the
    // pass's number (UiSystem::LayOutAll).
    mutable std::uint64_t _passStamp = 0;
    mutable UiRect _passRect;
};

// A new object under parent (nullptr: a root) with a UiElement on it.
UiElement& CreateUiElement(Scene& scene, std::string name, GameObject* parent = nullptr);

}  // namespace platform
