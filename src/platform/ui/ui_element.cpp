/*
 * Works out where a UI element lies and which group settings reach it by walking the object tree
 * at each query. UiParent() is the shared step upwards: the root, canvas, rect and group queries
 * all climb with it, while CollectUiChildren walks down. A rect is resolved from the root towards
 * the element, each level applying RectIn to its parent's result. Of() reads a slot that OnCreated
 * fills and the destructor empties, so the climb needs no component search.
 */
#include "platform/ui/ui_element.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"

namespace platform {

namespace {

// Nearest UiElements below `object`, looking through objects that have none.
void CollectUiChildren(const GameObject& object, std::vector<UiElement*>& out,
                       bool includeInactive) {
    for (Transform* child : object.transform().children()) {
        GameObject& childObject = child->gameObject();
        // Skipping an object here, or as inactive below, skips its whole subtree, since the
        // recursion is never reached for it.
        if (childObject.IsDestroyed()) continue;
        if (!includeInactive && !childObject.activeInHierarchy()) continue;
        if (UiElement* element = UiElement::Of(childObject)) {
            out.push_back(element);
        } else {
            CollectUiChildren(childObject, out, includeInactive);
        }
    }
}

// The active canvas group on the element's object, if any.
const UiCanvasGroup* ActiveGroupOn(const UiElement& element) {
    const UiCanvasGroup* group = element.gameObject().GetComponent<UiCanvasGroup>();
    return (group && group->IsActive()) ? group : nullptr;
}

}  // namespace

void UiElement::OnCreated() {
    [[maybe_unused]] int count = 0;
    for (const auto& component : gameObject().components()) {
        // This element counts itself, so 1 means it is alone; one that has been destroyed but is
        // still listed does not count.
        if (component->IsAlive() && dynamic_cast<const UiElement*>(component.get())) ++count;
    }
    assert(count == 1 &&
           "two UiElements on one object: add the UiElement before its widgets outside a build");
    gameObject().SetUiElementSlot(this);
}

UiElement::~UiElement() {
    // The slot may already belong to a newer element, added after this one was destroyed but
    // before it was freed. Clearing it regardless would hide that element from Of().
    if (gameObject().uiElementSlot() == this) gameObject().SetUiElementSlot(nullptr);
}

UiElement* UiElement::Of(const GameObject& object) {
    Component* slot = object.uiElementSlot();
    // The slot can still point to an element that has been destroyed but not yet freed; IsAlive
    // filters that out.
    return slot != nullptr && slot->IsAlive() ? static_cast<UiElement*>(slot) : nullptr;
}

void UiElement::StretchToParent(float left, float top, float right, float bottom) {
    anchorMin = Vec2{0.0f};
    anchorMax = Vec2{1.0f};
    // RectIn adds sizeDelta to the anchors' span, here the whole parent, so the margins go in
    // negated. With left 10, right 30 and pivot.x 0.5 in a parent 200 wide, the width is 160, the
    // pivot sits at 100 + (10 - 20) = 90 and the left edge at 90 - 80 = 10.
    sizeDelta = Vec2{-(left + right), -(top + bottom)};
    // With the pivot kept, the inset rect's pivot sits this far from the
    // anchors' pivot point.
    anchoredPosition = Vec2{left - (left + right) * pivot.x, top - (top + bottom) * pivot.y};
}

void UiElement::SetRectIn(const UiRect& parentRect, const UiRect& rect) {
    anchorMin = Vec2{0.0f};
    anchorMax = Vec2{0.0f};
    sizeDelta = rect.size;
    // With both anchors on the parent's corner the span is zero, and RectIn subtracts the same
    // size * pivot that is added here. The round trip holds only for sizes that are not negative,
    // as RectIn raises those to zero.
    anchoredPosition = rect.position - parentRect.position + rect.size * pivot;
}

UiElement& CreateUiElement(Scene& scene, std::string name, GameObject* parent) {
    return scene.CreateObject(std::move(name), parent).AddComponent<UiElement>();
}

// --- tree ---

UiElement* UiElement::UiParent() const {
    for (const Transform* at = transform().parent(); at != nullptr; at = at->parent()) {
        // Inactive ancestors still count as UI parents; Of() tests only whether the element is
        // alive.
        if (UiElement* element = Of(at->gameObject())) return element;
    }
    return nullptr;
}

UiElement& UiElement::UiRoot() {
    UiElement* root = this;
    while (UiElement* parent = root->UiParent()) root = parent;
    return *root;
}

void UiElement::UiChildren(std::vector<UiElement*>& out, bool includeInactive) const {
    CollectUiChildren(gameObject(), out, includeInactive);
}

UiCanvas* UiElement::Canvas() const {
    const UiElement* root = this;
    while (const UiElement* parent = root->UiParent()) root = parent;
    return root->gameObject().GetComponent<UiCanvas>();
}

// --- rects ---

UiRect UiElement::RectIn(const UiRect& parentRect) const {
    const Vec2 lowAnchor = glm::clamp(anchorMin, Vec2{0.0f}, Vec2{1.0f});
    // The upper anchor is raised to the lower one after clamping: 0.8 and 0.3 become 0.8 and 0.8,
    // a span of zero rather than a negative one.
    const Vec2 highAnchor = glm::max(glm::clamp(anchorMax, Vec2{0.0f}, Vec2{1.0f}), lowAnchor);
    const Vec2 cornerMin = parentRect.position + lowAnchor * parentRect.size;
    const Vec2 span = (highAnchor - lowAnchor) * parentRect.size;
    // A negative size would turn the rect inside out; it collapses instead.
    const Vec2 size = glm::max(span + sizeDelta, Vec2{0.0f});
    // The pivot point is fixed first and the size laid around it, so the pivot decides how
    // sizeDelta is shared between the sides: at 0.5 half goes to each, at 0 all of it goes right
    // and down.
    const Vec2 pivotPoint = cornerMin + span * pivot + anchoredPosition;
    return UiRect{pivotPoint - size * pivot, size};
}

UiRect UiElement::CanvasRect() const {
    // The UI parent is asked first, so a canvas on an element that has one does not affect the
    // rect.
    if (const UiElement* parent = UiParent()) return RectIn(parent->CanvasRect());
    if (const UiCanvas* canvas = gameObject().GetComponent<UiCanvas>()) return canvas->RootRect();
    return RectIn(UiRect{});
}

UiRect UiElement::ScreenRect() const {
    const UiRect rect = CanvasRect();
    const UiCanvas* canvas = Canvas();
    if (canvas == nullptr || canvas->mode() != UiCanvasMode::Screen) return rect;
    return canvas->CanvasToScreen(rect);
}

// --- canvas groups ---

float UiElement::GroupAlpha() const {
    float alpha = 1.0f;
    for (const UiElement* at = this; at != nullptr; at = at->UiParent()) {
        if (const UiCanvasGroup* group = ActiveGroupOn(*at)) alpha *= group->alpha();
    }
    return alpha;
}

bool UiElement::GroupInteractable() const {
    for (const UiElement* at = this; at != nullptr; at = at->UiParent()) {
        const UiCanvasGroup* group = ActiveGroupOn(*at);
        // One such group settles the answer; a group further down cannot switch interaction back
        // on.
        if (group && !group->interactable) return false;
    }
    return true;
}

bool UiElement::GroupBlocksRaycasts() const {
    for (const UiElement* at = this; at != nullptr; at = at->UiParent()) {
        const UiCanvasGroup* group = ActiveGroupOn(*at);
        if (group && !group->blocksRaycasts) return false;
    }
    return true;
}

}  // namespace platform
