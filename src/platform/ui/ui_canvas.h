#pragma once
// UiCanvas: the top of a UI tree, on a root UiElement (a canvas on an element
// that has a UI parent is ignored, with a warning).
//
// Screen mode: elements are laid out in reference pixels (1080 x 1920
// portrait by default) and scaled uniformly to the surface. The scale blends
// matching the width (0) and matching the height (1, the default) in log
// space: scale = 2^lerp(log2(w / refW), log2(h / refH), match). The canvas
// then spans surface / scale canvas units, so with match-height a wider
// screen shows more canvas to the sides and the height is always the
// reference height. Canvas (0, 0) is the screen's top-left pixel. With fit
// on, the match follows the surface instead: the width on surfaces narrower
// than the reference's shape, the height on wider ones, so the whole
// reference area is always on the screen (the canvas grows past it along
// the other side).
//
// World mode: the canvas is a rect in the scene (health bars, floating
// numbers). It spans worldSize × pixelsPerUnit canvas units and lies in its
// object's local x-y plane, centred on the object: canvas x runs along local
// +x, canvas y (down) along local -y. Its elements keep canvas-space rects
// for the renderer; screen hit tests ignore world canvases.
//
// Canvases are stacked by sortOrder, higher on top; on equal sortOrder the
// canvas created later is on top. A canvas joins the scene's UiSystem when it
// is created.

#include "platform/core/math.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_rect.h"

namespace platform {

enum class UiCanvasMode { Screen, World };

class UiCanvas final : public UiComponent {
public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    int sortOrder = 0;

    UiCanvasMode mode() const { return _mode; }
    void SetMode(UiCanvasMode mode) { _mode = mode; }

    // --- screen mode ---
    // Surface size in pixels; sizes <= 0 are refused with a warning.
    void SetSurfaceSize(int width, int height);
    Vec2 surfaceSize() const { return _surfaceSize; }
    // Components <= 0 are refused with a warning.
    void SetReferenceResolution(Vec2 resolution);
    Vec2 referenceResolution() const { return _referenceResolution; }
    // 0 matches the width, 1 the height; clamped into [0, 1].
    void SetMatchWidthOrHeight(float match);
    float matchWidthOrHeight() const { return _match; }
    // Overrides the match, as above.
    void SetFitReference(bool fit) { _fit = fit; }
    bool fitReference() const { return _fit; }
    // Screen pixels per canvas unit; 1 in world mode.
    float ScaleFactor() const;

    // --- both modes ---
    // Size of the canvas in canvas units.
    Vec2 CanvasSize() const;
    // The rect the root element covers: the whole canvas.
    UiRect RootRect() const { return UiRect{Vec2{0.0f}, CanvasSize()}; }
    // Between screen pixels and canvas units (identity in world mode).
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    UiRect CanvasToScreen(const UiRect& canvasRect) const;

    // --- world mode ---
    // Size in world units; components <= 0 are refused with a warning.
    void SetWorldSize(Vec2 units);
    Vec2 worldSize() const { return _worldSize; }
    // Canvas units per world unit; values <= 0 are refused with a warning.
    void SetPixelsPerUnit(float pixelsPerUnit);
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // World position of a canvas point, through the object's transform.
    Vec3 CanvasToWorld(Vec2 canvasPoint) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    friend class UiSystem;
    // From the UiSystem: a surface size that does not override one this
    // canvas was given itself before it joined.
    void TakeSystemSurface(Vec2 size, bool force);

    UiCanvasMode _mode = UiCanvasMode::Screen;
    Vec2 _surfaceSize = kReferenceResolution;
    Vec2 _referenceResolution = kReferenceResolution;
    float _match = 1.0f;
    bool _fit = false;
    Vec2 _worldSize{1.0f, 1.0f};
    float _pixelsPerUnit = 100.0f;
    bool _ownSurface = false;
};

}  // namespace platform
