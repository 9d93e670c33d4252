/*
 * Converts between surface pixels, canvas units and world units. The conversions are worked out
 * from the stored sizes at each call, so a setter takes effect at the next query. The size setters
 * refuse zero and negative values, which the divisions and logarithms here could not take. On
 * creation the canvas registers with the scene's UiSystem, and it leaves again when destroyed.
 */
#include "platform/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/ui/ui_system.h"

namespace platform {

void UiCanvas::OnCreated() {
    // The base call comes first because it finds or adds the UiElement that element() is
    // dereferenced for on the next line.
    UiComponent::OnCreated();
    if (!element()->IsUiRoot()) {
        Log::Warning("UiCanvas on \"{}\" is ignored: it is not on a root UI element",
                     gameObject().name());
    }
    // A canvas that is not on a root is registered as well; the warning does not end the function.
    scene().Service<UiSystem>().Register(*this);
}

void UiCanvas::OnDestroyed() {
    // FindService may give null, in which case there is nothing to unregister from.
    if (UiSystem* system = scene().FindService<UiSystem>()) system->Unregister(*this);
}

// --- screen mode ---

void UiCanvas::SetSurfaceSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("UiCanvas \"{}\": surface size {} x {} refused", gameObject().name(), width,
                     height);
        return;
    }
    _surfaceSize = Vec2{static_cast<float>(width), static_cast<float>(height)};
    _ownSurface = true;
}

void UiCanvas::TakeSystemSurface(Vec2 size, bool force) {
    // A forced size leaves _ownSurface as it was, so after one a canvas with its own size still
    // turns away unforced sizes.
    if (_ownSurface && !force) return;
    _surfaceSize = size;
}

void UiCanvas::SetReferenceResolution(Vec2 resolution) {
    // Written as a negated > so that NaN, which fails the comparison, is refused too.
    if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
        Log::Warning("UiCanvas \"{}\": reference resolution {} x {} refused", gameObject().name(),
                     resolution.x, resolution.y);
        return;
    }
    _referenceResolution = resolution;
}

void UiCanvas::SetMatchWidthOrHeight(float match) {
    // std::clamp would pass NaN through, and the scale would become NaN with it.
    if (std::isnan(match)) {
        Log::Warning("UiCanvas \"{}\": match NaN refused", gameObject().name());
        return;
    }
    _match = std::clamp(match, 0.0f, 1.0f);
}

float UiCanvas::ScaleFactor() const {
    if (_mode == UiCanvasMode::World) return 1.0f;
    if (_fit) {
        // The smaller ratio keeps the whole reference visible: 1080 x 1920 on a 1080 x 1080
        // surface gives min(1, 0.5625) = 0.5625, and the canvas spans 1920 x 1920.
        return std::min(_surfaceSize.x / _referenceResolution.x,
                        _surfaceSize.y / _referenceResolution.y);
    }
    // In log space opposite ratios cancel: at twice the reference width, half its height and match
    // 0.5, the logs 1 and -1 blend to 0 and the scale is 1, where a linear blend would give 1.25.
    const float logWidth = std::log2(_surfaceSize.x / _referenceResolution.x);
    const float logHeight = std::log2(_surfaceSize.y / _referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

// --- both modes ---

Vec2 UiCanvas::CanvasSize() const {
    if (_mode == UiCanvasMode::World) return _worldSize * _pixelsPerUnit;
    return _surfaceSize / ScaleFactor();
}

Vec2 UiCanvas::ScreenToCanvas(Vec2 screenPoint) const { return screenPoint / ScaleFactor(); }

Vec2 UiCanvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

UiRect UiCanvas::CanvasToScreen(const UiRect& canvasRect) const {
    const float scale = ScaleFactor();
    return UiRect{canvasRect.position * scale, canvasRect.size * scale};
}

// --- world mode ---

void UiCanvas::SetWorldSize(Vec2 units) {
    if (!(units.x > 0.0f && units.y > 0.0f)) {
        Log::Warning("UiCanvas \"{}\": world size {} x {} refused", gameObject().name(), units.x,
                     units.y);
        return;
    }
    _worldSize = units;
}

void UiCanvas::SetPixelsPerUnit(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0.0f)) {
        Log::Warning("UiCanvas \"{}\": pixels per unit {} refused", gameObject().name(),
                     pixelsPerUnit);
        return;
    }
    _pixelsPerUnit = pixelsPerUnit;
}

Vec3 UiCanvas::CanvasToWorld(Vec2 canvasPoint) const {
    const Vec2 fromCentre = canvasPoint - CanvasSize() * 0.5f;
    // Dividing by _pixelsPerUnit turns canvas units into local ones. A 1 x 1 world size at 100 per
    // unit makes a 100 x 100 canvas, whose corner (0, 0) lands at local (-0.5, 0.5).
    const Vec3 local{fromCentre.x / _pixelsPerUnit, -fromCentre.y / _pixelsPerUnit, 0.0f};
    return transform().TransformPoint(local);
}

}  // namespace platform
