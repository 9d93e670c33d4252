#pragma once
// UiImage: a sprite (by name; the renderer resolves it) tinted by a colour and
// drawn in its element's rect, optionally only in part (fill amount), as bars
// and cooldown dials do.
//
// Fill: Horizontal grows from the Left (default) or Right edge; Vertical from
// the Bottom (default) or Top; Radial360 sweeps a full turn around the centre
// starting from the centre toward the origin edge (any origin fits),
// clockwise unless fillClockwise is false. An origin that does not fit a
// linear method reads as that method's default.

#include <string>

#include "platform/ui/ui_component.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_style.h"

namespace platform {

enum class UiFillMethod { Horizontal, Vertical, Radial360 };
enum class UiFillOrigin { Left, Right, Top, Bottom };

class UiImage final : public UiComponent {
public:
    std::string sprite;
    UiColor color = kUiWhite;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    UiFillOrigin fillOrigin = UiFillOrigin::Left;
    bool fillClockwise = true;
    // Keep the sprite's aspect inside the rect instead of stretching it.
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    // Clamped into [0, 1]; NaN is refused with a warning.
    void SetFillAmount(float amount);

    // The origin as the method reads it (a misfit replaced by the default).
    UiFillOrigin EffectiveFillOrigin() const;
    // The filled part of `rect` for the linear methods; the whole rect for
    // Radial360, whose sweep the renderer cuts.
    UiRect LinearFillRect(const UiRect& rect) const;

private:
    float _fillAmount = 1.0f;
};

}  // namespace platform
