#pragma once
// EndGameWindowController: fills the end-of-run window (location, level
// record, gold earned, the bonus button's label), offers the gold bonus for
// a rewarded ad watched to the end, and leaves the window for the menu.
//
// Ownership: the texts and buttons are authored references into the window;
// the controller owns none of them and skips one that reads empty. It sits on
// Managers/UI, outside the window, so it is alive while the window is hidden.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"

namespace platform {
class UiButton;
class UiText;
}  // namespace platform

class EndGameWindowController final : public platform::Component {
public:
    // Registered when created; a second controller destroys its own object.
    static inline EndGameWindowController* instance = nullptr;

    // The one location's name.
    static constexpr const char* kChapterName = "Ancient Ruins";

    platform::Ref<platform::UiText> currentChapterNameText;
    platform::Ref<platform::UiText> currentLevelText;
    platform::Ref<platform::UiText> goldEarnedAmountText;
    platform::Ref<platform::UiButton> goldBonusBtn;
    platform::Ref<platform::UiText> goldBonusBtnText;

    // Fills the window and arms the bonus; once per run, before it shows.
    // Called again it arms the bonus once, not twice.
    void SetupEndScreen();
    // Pays the bonus: the total with the bonus, the button gone, the extra
    // gold added. Runs from AdsManager::adWatched.
    void GainGoldBonus();
    // The return button: saves and rebuilds the scene. When the save fails
    // nothing is rebuilt (that would read the old file back and lose the
    // run's gold and record): the window stays with an error line, and the
    // button may be pressed again. Returns whether the save was written.
    bool ReturnToMenu();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    platform::Subscription _bonusClick;
    platform::Subscription _adWatched;
};
