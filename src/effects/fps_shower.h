#pragma once
// FPSShower: shows the measured frame rate in a UI text, updated once a
// second of game time, counted in frames per real second (at triple speed it
// updates three times a real second and still shows real frames per second).
// Shown only while the player's "Show frame rate" setting is on; the setting
// lives in the preferences, so it outlasts the scene and the program.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace platform {
class Preferences;
class UiText;
}  // namespace platform

class FPSShower final : public platform::Component {
public:
    // The setting in the preferences: an int, 1 shown, 0 (or no key) hidden.
    static constexpr std::string_view kShowFpsKey = "showFps";

    // The preferences outlive scenes; the scene builder passes them.
    explicit FPSShower(std::shared_ptr<platform::Preferences> preferences);

    // Where the rate is shown; set before the first frame. While the setting
    // is off its object is switched off, so it must not be the shower's own
    // object (that would stop the measuring).
    platform::Ref<platform::UiText> fpsText;

    bool IsShown() const;
    // The setting's toggle: stores the choice and shows or hides the text at
    // once. The text keeps measuring while hidden, so it is current when shown.
    void SetShown(bool shown);

    // The text for `frames` frames over `realSeconds`: the rate rounded to a
    // whole number, halves to even (59.5 shows 60, 58.5 shows 58). Nothing
    // when no real time passed: the period is skipped, not divided by zero.
    static std::optional<std::string> RateText(std::int64_t frames, double realSeconds);

protected:
    void OnFirstFrame() override;

private:
    platform::Routine MeasureFrameRate();
    void ShowSetting();

    std::shared_ptr<platform::Preferences> _preferences;
};
