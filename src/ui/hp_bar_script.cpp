#include "ui/hp_bar_script.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/time/time.h"
#include "platform/ui/ui_image.h"

// Clears an image's moving mark however its routine ends, including when the
// bar is deactivated or destroyed mid-move (its routines' frames go while the
// bar itself still exists), so the image never stays locked.
struct HpBarScript::AnimatingMark {
    HpBarScript* bar;
    platform::LifeId image;
    ~AnimatingMark() { bar->SetAnimating(image, false); }
};

void HpBarScript::OnCreated() { PrepareHpBar(); }

void HpBarScript::PrepareHpBar() {
    _isAnimatingImageDict.clear();
    _isAnimatingImageDict.reserve(2);
    if (mainFill) SetAnimating(mainFill->lifeId(), false);
    if (addFill) SetAnimating(addFill->lifeId(), false);
    RestoreDefaultValue();
}

void HpBarScript::RestoreDefaultValue() {
    _currValue = 1.0f;
    if (mainFill) mainFill->SetFillAmount(1.0f);
    if (addFill) addFill->SetFillAmount(1.0f);
}

void HpBarScript::SetAnimating(platform::LifeId image, bool animating) {
    for (AnimatingEntry& entry : _isAnimatingImageDict) {
        if (entry.image == image) {
            entry.animating = animating;
            return;
        }
    }
    // A fill set after preparation is registered on first use.
    _isAnimatingImageDict.push_back({image, animating});
}

bool HpBarScript::IsAnimating(const platform::UiImage& image) const {
    for (const AnimatingEntry& entry : _isAnimatingImageDict) {
        if (entry.image == image.lifeId()) return entry.animating;
    }
    return false;
}

void HpBarScript::ChangeValue(float newValue) {
    if (std::isnan(newValue)) {
        platform::Log::Warning("Health bar [{0}]: fill value NaN refused", gameObject().name());
        return;
    }
    _currValue = std::clamp(newValue, 0.0f, 1.0f);
    if (!IsActive()) {
        if (mainFill) mainFill->SetFillAmount(_currValue);
        if (addFill) addFill->SetFillAmount(_currValue);
        return;
    }
    StartRoutine(ChangeFillValue(mainFill, 0.0f));
    StartRoutine(ChangeFillValue(addFill, addFillDelay));
}

platform::Routine HpBarScript::ChangeFillValue(platform::Ref<platform::UiImage> fillingImage,
                                               float delay) {
    co_await platform::Wait::Seconds(delay);
    if (!fillingImage) co_return;
    // The running routine reads _currValue every frame and follows the new target.
    if (IsAnimating(*fillingImage)) co_return;
    SetAnimating(fillingImage->lifeId(), true);
    AnimatingMark mark{this, fillingImage->lifeId()};
    while (platform::UiImage* image = fillingImage.Get()) {
        const float fill = image->fillAmount();
        const float distance = std::abs(_currValue - fill);
        if (distance <= kSnapDistance) {
            image->SetFillAmount(_currValue);
            break;
        }
        // Never past the target: a fast bar would otherwise swing round it
        // (the fill is clamped to [0, 1]) without ever settling.
        const float step = std::min(fillChangingSpeed * platform::Time::deltaTime(), distance);
        image->SetFillAmount(fill + (_currValue >= fill ? step : -step));
        co_await platform::Wait::NextFrame();
    }
}
