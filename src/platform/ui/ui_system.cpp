#include "platform/ui/ui_system.h"

#include <cstddef>

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_layout_group.h"

namespace platform {

namespace {

void HitChildren(const GameObject& object, const UiRect& parentRect, Vec2 point,
                 std::vector<UiElement*>& out);

bool LetsRaycastsThrough(const UiElement& element) {
    const UiCanvasGroup* group = element.gameObject().GetComponent<UiCanvasGroup>();
    return group && group->IsActive() && !group->blocksRaycasts;
}

// Children first, last sibling first, then the element: topmost first.
void HitElement(UiElement& element, const UiRect& rect, Vec2 point, std::vector<UiElement*>& out) {
    if (LetsRaycastsThrough(element)) return;
    HitChildren(element.gameObject(), rect, point, out);
    if (element.IsActive() && element.raycastTarget && rect.Contains(point))
        out.push_back(&element);
}

void HitChildren(const GameObject& object, const UiRect& parentRect, Vec2 point,
                 std::vector<UiElement*>& out) {
    for (const Transform* at = object.transform().children().back(); at;
         at = at->previousSibling()) {
        GameObject& child = at->gameObject();
        if (child.IsDestroyed() || !child.activeInHierarchy()) continue;
        if (UiElement* element = UiElement::Of(child)) {
            HitElement(*element, element->RectIn(parentRect), point, out);
        } else {
            HitChildren(child, parentRect, point, out);
        }
    }
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : _scene(scene), _surfaceSize(UiCanvas::kReferenceResolution) {}

std::span<const ServiceStep> UiSystem::Steps() const {
    static constexpr ServiceStep kSteps[] = {{FramePhase::Input, 0}, {FramePhase::LateFrame, 0}};
    return kSteps;
}

void UiSystem::Step(FramePhase phase, const FrameClock&) {
    if (phase != FramePhase::Input) {
        LayOutAll();
        return;
    }
    // The late pass of the frame before left every layout placed; only a hit
    // test needs what changed between frames placed as well.
    const std::vector<PointerEvent>& events = _scene.input().frameEvents();
    if (events.empty()) return;
    LayOutAll();
    for (std::size_t i = 0; i < events.size(); ++i) HandlePointer(events[i]);
}

// --- hit tests ---

void UiSystem::HitTest(Vec2 screenPoint, std::vector<UiElement*>& out) const {
    out.clear();
    CanvasesInDrawOrder(_canvasScratch);
    for (std::size_t i = _canvasScratch.size(); i-- > 0;) {
        const UiCanvas& canvas = *_canvasScratch[i];
        if (canvas.mode() != UiCanvasMode::Screen || !canvas.IsActive()) continue;
        const UiElement* root = canvas.element();
        if (root == nullptr || LetsRaycastsThrough(*root)) continue;
        // The root itself is the whole screen, never a target.
        HitChildren(root->gameObject(), canvas.RootRect(), canvas.ScreenToCanvas(screenPoint), out);
    }
}

std::vector<UiElement*> UiSystem::HitTest(Vec2 screenPoint) const {
    std::vector<UiElement*> hits;
    HitTest(screenPoint, hits);
    return hits;
}

bool UiSystem::IsPointerOverUi(Vec2 screenPoint) const {
    HitTest(screenPoint, _hitScratch);
    return !_hitScratch.empty();
}

// --- layout ---

void UiSystem::LayOutAll() {
    if (_layouts.empty()) return;
    std::erase_if(_layouts, [](const Ref<UiLayoutGroup>& layout) { return !layout; });
    _layoutScratch.clear();
    for (const Ref<UiLayoutGroup>& ref : _layouts) {
        UiLayoutGroup* layout = ref.Get();
        if (!layout->IsActive() || layout->element() == nullptr) continue;
        // One walk up gives the depth and the tree's root element.
        int depth = 0;
        const UiElement* root = layout->element();
        for (const Transform* t = layout->transform().parent(); t; t = t->parent()) {
            ++depth;
            if (const UiElement* element = UiElement::Of(t->gameObject())) root = element;
        }
        if (root->gameObject().GetComponent<UiCanvas>() == nullptr) continue;
        _layoutScratch.emplace_back(depth, layout);
    }
    // Outer layouts first, so a child layout sees the size its parent gave
    // it; among equals, registration order. Insertion sort: stable, no buffer.
    for (std::size_t i = 1; i < _layoutScratch.size(); ++i) {
        const auto moving = _layoutScratch[i];
        std::size_t at = i;
        for (; at > 0 && _layoutScratch[at - 1].first > moving.first; --at)
            _layoutScratch[at] = _layoutScratch[at - 1];
        _layoutScratch[at] = moving;
    }
    // A layout writes only elements deeper than itself, and the rects kept
    // for this pass are of layouts and their ancestors, none deeper than the
    // layout being run: with outer layouts first, no kept rect goes stale.
    ++_pass;
    for (const auto& [depth, layout] : _layoutScratch)
        layout->LayOutIn(PassRect(*layout->element()));
}

const UiRect& UiSystem::PassRect(const UiElement& element) const {
    if (element._passStamp != _pass) {
        const UiElement* parent = element.UiParent();
        element._passRect = parent ? element.RectIn(PassRect(*parent)) : element.CanvasRect();
        element._passStamp = _pass;
    }
    return element._passRect;
}

void UiSystem::Register(UiLayoutGroup& layout) { _layouts.emplace_back(layout); }

// --- canvases ---

void UiSystem::SetSurfaceSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("UiSystem: surface size {} x {} refused", width, height);
        return;
    }
    _surfaceSize = Vec2{static_cast<float>(width), static_cast<float>(height)};
    for (const Ref<UiCanvas>& canvas : _canvases) {
        if (canvas) canvas->TakeSystemSurface(_surfaceSize, true);
    }
}

void UiSystem::Canvases(std::vector<UiCanvas*>& out) const {
    out.clear();
    for (const Ref<UiCanvas>& canvas : _canvases) {
        UiCanvas* live = canvas.Get();
        if (live == nullptr) continue;
        const UiElement* root = live->element();
        if (root != nullptr && root->IsUiRoot()) out.push_back(live);
    }
}

void UiSystem::CanvasesInDrawOrder(std::vector<UiCanvas*>& out) const {
    Canvases(out);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer,
    // so the per-frame steps do not allocate. There are a handful of canvases.
    for (std::size_t i = 1; i < out.size(); ++i) {
        UiCanvas* moving = out[i];
        std::size_t at = i;
        for (; at > 0 && out[at - 1]->sortOrder > moving->sortOrder; --at) out[at] = out[at - 1];
        out[at] = moving;
    }
}

void UiSystem::Register(UiCanvas& canvas) {
    std::erase_if(_canvases, [](const Ref<UiCanvas>& c) { return !c; });
    _canvases.emplace_back(canvas);
    canvas.TakeSystemSurface(_surfaceSize, false);
}

void UiSystem::Unregister(UiCanvas& canvas) {
    std::erase_if(_canvases, [&canvas](const Ref<UiCanvas>& c) { return !c || c == &canvas; });
}

// --- pointer ---

UiButton* UiSystem::ButtonAt(Vec2 screenPoint) const {
    HitTest(screenPoint, _hitScratch);
    if (_hitScratch.empty()) return nullptr;
    for (UiElement* at = _hitScratch.front(); at != nullptr; at = at->UiParent()) {
        if (UiButton* button = at->gameObject().GetComponent<UiButton>()) return button;
    }
    return nullptr;
}

void UiSystem::HandlePointer(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Pressed: {
            UiButton* button = ButtonAt(event.position);
            _pressed = (button != nullptr && button->IsInteractable()) ? button : nullptr;
            break;
        }
        case PointerPhase::Released: {
            UiButton* pressed = _pressed.Get();
            _pressed.Reset();
            if (pressed == nullptr) break;
            UiButton* released = ButtonAt(event.position);
            if (released == pressed && released->IsInteractable()) released->onClick.Invoke();
            break;
        }
        case PointerPhase::Moved: break;
    }
}

}  // namespace platform
