/*
 * Turns clicks on two buttons into steps through the list of speed factors. Each accepted step
 * stores the new index, sets the global time scale from it and rewrites the label, so these three
 * change together.
 */
#include "game/time_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "platform/log/log.h"
#include "platform/time/time.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

void TimeManager::OnCreated() {
    if (static_cast<int>(timeScales.size()) <= CurrentMaxIndex()) {
        platform::Log::Error("TimeManager: timeScales holds {0} entries, it needs at least {1}",
                             timeScales.size(), CurrentMaxIndex() + 1);
    }
    // Subscriptions, so that a button outliving us never calls into a
    // destroyed manager.
    if (platform::UiButton* slow = slowTimeScaleBtn.Get()) {
        _slowClick = platform::Subscribe(slow->onClick, [this] { ChangeTimeScale(-1); });
    }
    if (platform::UiButton* increase = increaseTimeScaleBtn.Get()) {
        _increaseClick = platform::Subscribe(increase->onClick, [this] { ChangeTimeScale(1); });
    }
    UpdateUI();
}

void TimeManager::OnDestroyed() {
    _slowClick.Reset();
    _increaseClick.Reset();
}

int TimeManager::ReachableMaxIndex() const {
    // The size is cast before the subtraction, so an empty list gives -1 rather than a huge
    // unsigned number. Two entries give 1, five give 2.
    return std::min(CurrentMaxIndex(), static_cast<int>(timeScales.size()) - 1);
}

void TimeManager::ChangeTimeScale(int indexBias) {
    const int n = _currentTimeScaleIndex + indexBias;
    // For an empty list the limit is -1, so every step is refused and the list is not read.
    if (n < 0 || n > ReachableMaxIndex()) return;
    _currentTimeScaleIndex = n;
    platform::Time::SetTimeScale(static_cast<float>(timeScales[static_cast<std::size_t>(n)]));
    UpdateUI();
}

void TimeManager::UpdateUI() {
    // Also covers a list shortened after creation.
    if (static_cast<std::size_t>(_currentTimeScaleIndex) >= timeScales.size()) return;
    platform::UiText* label = currentTimeScaleText.Get();
    if (!label) return;
    label->text = fmt::format("{}x", timeScales[static_cast<std::size_t>(_currentTimeScaleIndex)]);
}
