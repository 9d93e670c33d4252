#pragma once
// SettingsWindowController: opens and closes the settings window and runs its
// one setting, "Show frame rate", a toggle of the frame-rate display whose
// choice is kept in the preferences (through FPSShower).
//
// Lives on an object that is never switched off, so the window's buttons
// keep working whatever part is shown. The buttons' listeners are held here
// and dropped with the controller.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"

namespace platform {
class GameObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace platform

class FPSShower;

class SettingsWindowController final : public platform::Component {
public:
    static constexpr const char* kToggleOnText = "On";
    static constexpr const char* kToggleOffText = "Off";

    platform::Ref<platform::GameObject> settingsWindow;
    // Bound before the first frame; each is skipped when empty.
    platform::Ref<platform::UiButton> openButton;
    platform::Ref<platform::UiButton> closeButton;
    platform::Ref<platform::UiButton> frameRateToggle;
    platform::Ref<platform::UiImage> frameRateToggleImage;
    platform::Ref<platform::UiText> frameRateToggleText;
    platform::Ref<FPSShower> fpsShower;
    // The toggle's look for each state.
    std::string toggleOnSprite;
    std::string toggleOffSprite;

    void OpenWindow();
    void CloseWindow();
    // Flips "Show frame rate", stores it and shows the new state.
    void ToggleFrameRate();

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void ShowToggleState();

    platform::Subscription _openClick;
    platform::Subscription _closeClick;
    platform::Subscription _toggleClick;
};
