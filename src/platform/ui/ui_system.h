#pragma once
// UiSystem: the scene's UI service. Canvases join it when created. It steps
//   - in FramePhase::Input, right after the frame's pointer events are
//     applied: when there are any, lays out (so hits see changes made
//     between frames), then reads scene.input().frameEvents() in order and
//     turns press/release pairs into button clicks;
//   - in FramePhase::LateFrame: lays out, so the renderer and the next
//     frame see this frame's changes placed.
//
// Stacking (topmost first in hit tests; the reverse is the draw order):
// canvases by sortOrder, higher first, and on equal sortOrder the one
// created later first; inside a canvas, later siblings above earlier ones
// and every element above its UI parent (the reverse of a depth-first walk
// that visits a parent before its children).
//
// A click: a press picks the topmost element under the pointer and the
// nearest UiButton on it or its UI ancestors (so a button's label clicks
// the button). Whatever is found there takes the pointer: an element with
// no button above it (a panel) blocks the buttons under it, and a button
// that cannot be clicked clicks nothing. The click happens when the pointer
// is released over the same button, if it can be clicked both at the press
// and at the release. Press on one button, release on another: no click.
//
// Pointers handed out here are for use within one call; hold Ref<T> across
// frames.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_rect.h"

namespace platform {

class UiButton;
class UiCanvas;
class UiElement;
class UiLayoutGroup;

class UiSystem final : public SceneService {
public:
    explicit UiSystem(Scene& scene);

    // Input: pointer events reach buttons; LateFrame: lays out.
    std::span<const ServiceStep> Steps() const override;
    void Step(FramePhase phase, const FrameClock& clock) override;

    // Every element under the screen point, topmost first: active elements
    // with raycastTarget set, of active screen canvases, not under a canvas
    // group that lets raycasts through. A canvas's own root element is never
    // hit (it is the whole screen; a full-screen image below it blocks).
    // Clears `out` first.
    void HitTest(Vec2 screenPoint, std::vector<UiElement*>& out) const;
    std::vector<UiElement*> HitTest(Vec2 screenPoint) const;
    bool IsPointerOverUi(Vec2 screenPoint) const;

    // Runs every active layout group of the active canvases, outer first.
    void LayOutAll();

    // Sets the surface of every screen canvas, now and for those created later
    // (a canvas created later keeps a size it was given itself). Sizes <= 0
    // are refused with a warning.
    void SetSurfaceSize(int width, int height);
    Vec2 surfaceSize() const { return _surfaceSize; }

    // Live canvases on root elements (active or not), in creation order.
    // Clears `out` first.
    void Canvases(std::vector<UiCanvas*>& out) const;
    // The same in draw order: lowest first (the reverse of the stacking above).
    void CanvasesInDrawOrder(std::vector<UiCanvas*>& out) const;
    // The button held down by the pointer, if the press found one that could
    // be clicked (for a pressed look); nullptr otherwise.
    UiButton* pressedButton() const { return _pressed.Get(); }

private:
    friend class UiCanvas;
    friend class UiLayoutGroup;
    void Register(UiCanvas& canvas);
    void Unregister(UiCanvas& canvas);
    void Register(UiLayoutGroup& layout);

    void HandlePointer(const PointerEvent& event);
    // The button that takes a press at the point, clickable or not, or
    // nullptr when the topmost element has none or nothing is hit.
    UiButton* ButtonAt(Vec2 screenPoint) const;
    // CanvasRect() of an element, memoised for the current layout pass.
    const UiRect& PassRect(const UiElement& element) const;

    Scene& _scene;
    std::vector<Ref<UiCanvas>> _canvases;  // creation order
    // Layouts known to the system, so a frame visits them and not every
    // element of every canvas (floating numbers and health bars are many).
    std::vector<Ref<UiLayoutGroup>> _layouts;
    Ref<UiButton> _pressed;
    Vec2 _surfaceSize;
    // Reused so that a steady frame does not allocate.
    mutable std::vector<UiCanvas*> _canvasScratch;
    mutable std::vector<UiElement*> _hitScratch;
    std::vector<std::pair<int, UiLayoutGroup*>> _layoutScratch;
    std::uint64_t _pass = 0;
};

}  // namespace platform
