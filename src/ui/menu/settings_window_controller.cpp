/*
 * Connects three buttons to opening the window, closing it and flipping the frame-rate display. No
 * copy of the on/off choice is kept here: ShowToggleState asks FPSShower each time, at the first
 * frame and after each flip, so the toggle follows the display's own state.
 */
#include "ui/menu/settings_window_controller.h"

#include "effects/fps_shower.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

void SettingsWindowController::OnFirstFrame() {
    if (platform::UiButton* button = openButton.Get()) {
        _openClick = platform::Subscribe(button->onClick, [this] { OpenWindow(); });
    }
    if (platform::UiButton* button = closeButton.Get()) {
        _closeClick = platform::Subscribe(button->onClick, [this] { CloseWindow(); });
    }
    if (platform::UiButton* button = frameRateToggle.Get()) {
        _toggleClick = platform::Subscribe(button->onClick, [this] { ToggleFrameRate(); });
    }
    // Drawn once before any click, so the toggle starts from the display's current state and not
    // from its authored look.
    ShowToggleState();
}

void SettingsWindowController::OnDestroyed() {
    // Each listener captures this, so none may stay subscribed after the controller is gone.
    _openClick.Reset();
    _closeClick.Reset();
    _toggleClick.Reset();
}

void SettingsWindowController::OpenWindow() {
    if (platform::GameObject* window = settingsWindow.Get()) window->SetActive(true);
}

void SettingsWindowController::CloseWindow() {
    if (platform::GameObject* window = settingsWindow.Get()) window->SetActive(false);
}

void SettingsWindowController::ToggleFrameRate() {
    FPSShower* shower = fpsShower.Get();
    if (shower == nullptr) {
        platform::Log::Error("There is no frame-rate display to switch");
        return;
    }
    // The flip comes before the redraw because ShowToggleState reads the state back: a shown
    // display gets SetShown(false), and the toggle then reads false.
    shower->SetShown(!shower->IsShown());
    ShowToggleState();
}

void SettingsWindowController::ShowToggleState() {
    const FPSShower* shower = fpsShower.Get();
    // A missing display counts as off, so the toggle still gets a defined look: toggleOffSprite
    // and the off text.
    const bool shown = shower != nullptr && shower->IsShown();
    if (platform::UiImage* image = frameRateToggleImage.Get()) {
        image->sprite = shown ? toggleOnSprite : toggleOffSprite;
    }
    // The knob sits at one end of the track; the word goes to the other.
    if (platform::UiText* text = frameRateToggleText.Get()) {
        text->text = shown ? kToggleOnText : kToggleOffText;
        text->alignment =
            shown ? platform::UiAlignment::MiddleLeft : platform::UiAlignment::MiddleRight;
    }
}
