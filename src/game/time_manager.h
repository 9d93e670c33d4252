#pragma once
// TimeManager: the game speed. Two buttons step through an authored list of
// whole-number speed factors and a label shows the chosen one ("2x"); the
// factor becomes the global game time scale.
//
// Ownership: the buttons and the label are authored references to widgets
// elsewhere; the manager only listens to the buttons' clicks, and stops
// listening when it is destroyed. Creating it does not touch the time scale,
// and the end of a run resets the scale without going through it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"

namespace platform {
class UiButton;
class UiText;
}  // namespace platform

class TimeManager final : public platform::Component {
public:
    platform::Ref<platform::UiButton> slowTimeScaleBtn;
    platform::Ref<platform::UiButton> increaseTimeScaleBtn;
    platform::Ref<platform::UiText> currentTimeScaleText;
    // Ascending; index 0 is normal speed (1). At least three entries: a
    // shorter list is reported at creation and only its own entries are
    // reachable.
    std::vector<int> timeScales;

    // The player can reach the first three entries.
    int CurrentMaxIndex() const { return 2; }

    // Moves the index by indexBias (-1 or +1 from the buttons); a step past
    // either end does nothing.
    void ChangeTimeScale(int indexBias);
    // Writes "{factor}x"; an empty list leaves the label as it is.
    void UpdateUI();

    int currentTimeScaleIndex() const { return _currentTimeScaleIndex; }

protected:
    // Binds the buttons and writes the label; the fields must be set by then.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // The highest index that is both allowed and inside timeScales (-1 for
    // an empty list).
    int ReachableMaxIndex() const;

    int _currentTimeScaleIndex = 0;
    platform::Subscription _slowClick;
    platform::Subscription _increaseClick;
};
