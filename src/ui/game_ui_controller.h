#pragma once
// GameUIController: the in-level HUD. Shows the hero's health as a fill and
// numbers, the level progress bar with the current and next level, the level
// alert, and opens and closes the upgrade block.
//
// Ownership: every widget is an authored reference to an object elsewhere in
// the screen tree; the controller owns none of them and skips a widget whose
// reference reads empty. The tweens it starts belong to the scene's
// TweenSystem and die with their widgets.
//
// The two routines use this controller's fields, so start them on this
// controller, never on another host:
//   GameUIController::instance->StartRoutine(GameUIController::instance->PlayAlertTextAnim(text));
// They stop with it; deactivating the controller hides a running alert and
// settles a running health-text punch so neither is left half done.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "platform/routine/routine.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"

namespace platform {
class Animator;
class GameObject;
class UiImage;
class UiSlider;
class UiText;
}  // namespace platform

class AbstractUnit;

class GameUIController final : public platform::Component {
public:
    // Registered when created; a second controller destroys its own object.
    static inline GameUIController* instance = nullptr;

    // Its bool "IsOpen" slides the upgrade block in (true) or out (false).
    platform::Ref<platform::Animator> upgradesBlockAnimator;
    // Parents under which the chapter tabs and the upgrade rows are built.
    platform::Ref<platform::GameObject> upgradesChaptersHolder;
    platform::Ref<platform::GameObject> upgradesHolder;
    // Inactive except while an alert shows.
    platform::Ref<platform::UiText> alertText;
    // Value range 0 to 1: the level's progress.
    platform::Ref<platform::UiSlider> levelBarSlider;
    platform::Ref<platform::UiText> levelBarCurrentLevelText;
    platform::Ref<platform::UiText> levelBarNextLevelText;
    platform::Ref<platform::UiImage> hpBarFill;
    platform::Ref<platform::UiText> hpText;

    // Once per run, from the UI manager's level start: listens to the chapter
    // tabs (a chapter change rebuilds the rows, the first selection and the
    // deselection open and close the block) and builds the tabs, none
    // selected. Without the chapter manager an error line and no tabs.
    void SetupGameUI();

    // Health as a fill (hp / initialHp, set at once) and as "hp/initialHp"
    // in whole numbers. An initial health of 0 or less shows an empty fill.
    void UpdateHpBar(const AbstractUnit& abstractUnit);
    void UpdateHpBar(float hp, float initialHp);

    // Restarts the level bar at 0 and fills it linearly over 99% of the
    // level's duration; the level numbers come from LevelsController. A
    // fill still running from an earlier call is dropped.
    void SetupLvlBar(float fillingDuration);
    // The same with the current level given.
    void SetupLvlBar(float fillingDuration, int currLevel);

    // Opens the upgrade block when closed, closes it when open. While open,
    // exactly one listener on GameManager::currencyEarned keeps the upgrade
    // rows current; closed, none.
    void ChangeUpgradesOpening();

    // Shows one alert for 2.75 s: pops in, fades out from 1.75 s, then hides.
    // Alerts do not queue: a new one restarts the same text (stopping the
    // older sequence), and an earlier routine still hides the text 2.75 s
    // after its own start.
    platform::Routine PlayAlertTextAnim(std::string text);
    // One punch of the health text; does nothing while a punch runs.
    platform::Routine HpTextPunchEffect();

    bool isUpgradesOpen() const { return _isUpgradesOpen; }
    bool isHpTextPunching() const { return _isHpTextPunching; }
    // How often the open block has asked its upgrade rows to refresh.
    int upgradesRefreshes() const { return _upgradesRefreshes; }

protected:
    void OnCreated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    void RefreshOpenUpgrades();

    bool _isUpgradesOpen = false;
    bool _isHpTextPunching = false;
    // What the health text shows now, to skip writing it again.
    const platform::UiText* _hpTextWritten = nullptr;
    float _hpShown = 0.0f;
    float _initialHpShown = 0.0f;
    int _upgradesRefreshes = 0;
    // Alert routines between their start and their end.
    int _alertsShowing = 0;
    bool _missingListReported = false;
    platform::Subscription _currencyListener;
    platform::Subscription _chapterChangedListener;
    platform::Subscription _allChaptersDeselectedListener;
    platform::Subscription _firstChapterSelectedListener;
    platform::Tween _lvlBarFill;
    platform::Tween _hpTextPunch;
    // The newest alert's sequence; a newer alert stops the older one.
    platform::Sequence _alertSequence;
};
