/*
 * Polls the ad service every frame and makes the screen and countdown follow it. The close button
 * only asks the service to close; the screen hides once a later frame finds no ad showing.
 */
#include "ui/ad_screen_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/ads/local_ad_service.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

AdScreenController::AdScreenController(platform::LocalAdService& adService)
    : _adService(adService) {}

int AdScreenController::WholeSecondsLeft(double secondsLeft) {
    // Written as a negation so that NaN gives 0 too.
    if (!(secondsLeft > 0.0)) return 0;
    // The service's delays are checked finite; keep a long one from overflowing anyway.
    constexpr double kMax = std::numeric_limits<int>::max();
    // 4.2 gives 5. The cap comes before the cast, because converting an out-of-range double to int
    // is undefined.
    return static_cast<int>(std::min(std::ceil(secondsLeft), kMax));
}

void AdScreenController::OnCreated() {
    if (platform::UiButton* button = closeButton.Get()) {
        _close = platform::Subscribe(button->onClick, [this] { _adService.Close(); });
    }
}

void AdScreenController::OnDestroyed() { _close.Reset(); }

void AdScreenController::OnFrame() {
    platform::GameObject* screen = adScreen.Get();
    if (!screen) return;
    const bool showing = _adService.IsShowing();
    if (screen->activeSelf() != showing) screen->SetActive(showing);
    if (!showing) {
        // The next show writes its first number afresh.
        _shownSeconds = -1;
        return;
    }
    const int seconds = WholeSecondsLeft(_adService.SecondsLeft());
    // Going from 4.9 to 4.1 seconds still reads 5, so the text is left alone.
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    if (platform::UiText* text = countdownText.Get()) text->text = std::to_string(seconds);
}
