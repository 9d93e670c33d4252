#pragma once
// HpBarScript: a two-layer health bar. The front fill (mainFill) moves toward
// the target at once; the back fill (addFill) follows after addFillDelay, so
// the part just lost stays visible for a moment. Both move at
// fillChangingSpeed fill units per second of game time and snap to the
// target once within 0.02 of it.
//
// Ownership: the two fills are authored references to UiImages this bar does
// not own. They must be set before the component is created (a template
// build, or a Scene::Build scope), since preparation fills both at once.
// One fill routine at most moves each fill; a later ChangeValue retargets it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/life.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace platform {
class UiImage;
}

class HpBarScript final : public platform::Component {
public:
    static constexpr float kSnapDistance = 0.02f;

    platform::Ref<platform::UiImage> mainFill;
    platform::Ref<platform::UiImage> addFill;
    float fillChangingSpeed = 0.0f;
    float addFillDelay = 0.0f;

    // Sets the target fill (clamped into [0, 1]; NaN is refused with a
    // warning) and starts both layers toward it. On an inactive bar, where
    // routines cannot run, both layers take the value at once.
    void ChangeValue(float newValue);
    // Run when created: both fills registered as idle, then RestoreDefaultValue.
    void PrepareHpBar();
    // Target and both fills back to full.
    void RestoreDefaultValue();
    // Waits delay seconds of game time (0 still waits one frame), then moves
    // one fill to the target unless another routine already moves it.
    platform::Routine ChangeFillValue(platform::Ref<platform::UiImage> fillingImage, float delay);

    float currValue() const { return _currValue; }
    bool IsAnimating(const platform::UiImage& image) const;

protected:
    void OnCreated() override;

private:
    // Clears a fill's moving mark when its routine ends.
    struct AnimatingMark;
    // Marks whether a fill routine moves the image (registering it if new).
    void SetAnimating(platform::LifeId image, bool animating);

    struct AnimatingEntry {
        platform::LifeId image;  // identity only; outlives the image harmlessly
        bool animating = false;
    };

    float _currValue = 1.0f;
    // Whether a fill routine is moving each image. Two entries: a linear
    // search beats a map here.
    std::vector<AnimatingEntry> _isAnimatingImageDict;
};
