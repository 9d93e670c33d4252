#pragma once
// AdScreenController: the local ad service's ad screen. Shows the screen
// exactly while the service is showing an ad, counts the whole seconds left
// down in a text, and closes the ad (a skip) from the close button.
//
// The service is the engine's and outlives the scene; the screen is the
// scene's. The controller sits outside the screen (Managers/UI), so it keeps
// watching while the screen is hidden.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"

namespace platform {
class GameObject;
class LocalAdService;
class UiButton;
class UiText;
}  // namespace platform

class AdScreenController final : public platform::Component {
public:
    // adService must outlive the scene (an engine service does).
    explicit AdScreenController(platform::LocalAdService& adService);

    // Set before the controller is created (its close button is bound then).
    platform::Ref<platform::GameObject> adScreen;
    platform::Ref<platform::UiText> countdownText;
    platform::Ref<platform::UiButton> closeButton;

    // Whole seconds shown for the real seconds left: rounded up, so a show
    // of 5 s reads 5 at its start and 1 in its last second.
    static int WholeSecondsLeft(double secondsLeft);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    platform::LocalAdService& _adService;
    platform::Subscription _close;
    // What the countdown shows now; -1 before anything is written.
    int _shownSeconds = -1;
};
