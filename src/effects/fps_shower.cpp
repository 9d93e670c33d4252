/*
 * Runs an endless measuring routine from the first frame: it notes the frame count and the real
 * clock, waits, and turns the two differences into the displayed text. The stored preference
 * decides only whether the text's object is active and never touches the routine.
 */
#include "effects/fps_shower.h"

#include <cassert>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/io/preferences.h"
#include "platform/time/time.h"
#include "platform/ui/ui_text.h"

FPSShower::FPSShower(std::shared_ptr<platform::Preferences> preferences)
    : _preferences(std::move(preferences)) {
    assert(_preferences && "the scene builder passes the preferences");
}

bool FPSShower::IsShown() const { return _preferences->GetInt(kShowFpsKey, 0) != 0; }

void FPSShower::SetShown(bool shown) {
    // Stored first, because ShowSetting reads the preference back instead of taking the value.
    _preferences->SetInt(kShowFpsKey, shown ? 1 : 0);
    ShowSetting();
}

std::optional<std::string> FPSShower::RateText(std::int64_t frames, double realSeconds) {
    // Written as a negated test so that a not-a-number span is skipped too.
    if (!(realSeconds > 0.0)) return std::nullopt;
    // Rounded in double (halves to even, the default mode) and printed from
    // there, so even an absurd rate prints instead of overflowing an int.
    const double rate = std::nearbyint(static_cast<double>(frames) / realSeconds);
    return fmt::format("{:.0f}", rate);
}

void FPSShower::OnFirstFrame() {
    assert((!fpsText || &fpsText->gameObject() != &gameObject()) &&
           "hiding the text would switch the shower off");
    ShowSetting();
    StartRoutine(MeasureFrameRate());
}

void FPSShower::ShowSetting() {
    if (platform::UiText* text = fpsText.Get()) text->gameObject().SetActive(IsShown());
}

platform::Routine FPSShower::MeasureFrameRate() {
    while (true) {
        const std::int64_t startFrame = platform::Time::frameCount();
        const double startRealTime = platform::Time::realTime();
        // This wait follows game time, so the real span is measured, not assumed: at triple speed,
        // 20 frames in a third of a second still give 60.
        co_await platform::Wait::Seconds(1.0);
        const std::optional<std::string> rate = RateText(
            platform::Time::frameCount() - startFrame, platform::Time::realTime() - startRealTime);
        platform::UiText* text = fpsText.Get();
        // Written only when it changes: a steady frame makes no allocation.
        if (rate && text && text->text != *rate) text->text = *rate;
    }
}
