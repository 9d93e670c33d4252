#include "ui/game_ui_controller.h"

#include <fmt/format.h>

#include <cassert>
#include <cmath>
#include <utility>

#include "effects/camera_controller.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/time/time.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "ui/upgrades_chapters_ui_manager.h"
#include "ui/upgrades_ui_manager.h"
#include "units/abstract_unit.h"

namespace {

// The bar is full slightly before the level timer runs out.
constexpr float kLvlBarFillShare = 0.99f;

constexpr float kAlertPopDuration = 1.0f;
constexpr float kAlertFadeStart = 1.75f;
constexpr float kAlertFadeDuration = 1.0f;
// The sequence's clock and the game clock add up the same frame times, but
// in different orders.
constexpr double kAlertEndSlack = 1e-6;

constexpr float kHpTextPunch = 0.2f;
constexpr float kHpTextPunchDuration = 0.3f;

// A whole number, half away from zero, without grouping and whatever the
// locale. Adding 0 turns a rounded -0 into 0 so a sliver of negative health
// never reads "-0".
float Whole(float value) { return std::round(value) + 0.0f; }

}  // namespace

void GameUIController::OnCreated() {
    if (instance && instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance = this;
}

void GameUIController::OnDeactivated() {
    // Our routines stop with us; finish what they left half done, or the
    // punch gate would stay shut and the alert stay on screen.
    if (_isHpTextPunching) {
        // Completing the punch puts the text back exactly at its scale.
        _hpTextPunch.Kill(true);
        _isHpTextPunching = false;
    }
    if (_alertsShowing > 0) {
        _alertSequence.Kill();
        if (platform::UiText* text = alertText.Get()) text->gameObject().SetActive(false);
        _alertsShowing = 0;
    }
}

void GameUIController::OnDestroyed() {
    _currencyListener.Reset();
    _chapterChangedListener.Reset();
    _allChaptersDeselectedListener.Reset();
    _firstChapterSelectedListener.Reset();
    if (instance == this) instance = nullptr;
}

// --- level start ---

void GameUIController::SetupGameUI() {
    UpgradesChaptersUIManager* chapters = UpgradesChaptersUIManager::instance;
    if (!chapters) {
        platform::Log::Error("There is no chapter tab manager; the HUD has no upgrade tabs");
        return;
    }
    // Assigning replaces what an earlier set-up held, so a second call does
    // not double the listeners.
    _chapterChangedListener =
        platform::Subscribe(chapters->chapterChanged, [this](UpgradeChapterType chapterType) {
            UpgradesUIManager* list = UpgradesUIManager::instance;
            platform::GameObject* holder = upgradesHolder.Get();
            if (!list || !holder) {
                platform::Log::Error("There is no upgrade list or holder; no upgrade rows shown");
                return;
            }
            list->SetupUpgrades(*holder, chapterType, false);
        });
    _allChaptersDeselectedListener =
        platform::Subscribe(chapters->allChaptersDeselected, [this] { ChangeUpgradesOpening(); });
    _firstChapterSelectedListener =
        platform::Subscribe(chapters->firstChapterSelected, [this] { ChangeUpgradesOpening(); });
    platform::GameObject* tabsHolder = upgradesChaptersHolder.Get();
    if (!tabsHolder) {
        platform::Log::Error("The HUD has no holder for its chapter tabs");
        return;
    }
    chapters->SetupChapters(*tabsHolder, false, true);
}

// --- health ---

void GameUIController::UpdateHpBar(const AbstractUnit& abstractUnit) {
    UpdateHpBar(abstractUnit.hp, abstractUnit.initialHp);
}

void GameUIController::UpdateHpBar(float hp, float initialHp) {
    if (platform::UiImage* fill = hpBarFill.Get()) {
        // No health to measure against reads as an empty bar, not a NaN.
        fill->SetFillAmount(initialHp > 0.0f ? hp / initialHp : 0.0f);
    }
    if (platform::UiText* text = hpText.Get()) {
        // Written through a buffer into the text's own storage: this runs on
        // every hit and every regeneration frame, and should not allocate.
        // Whole numbers change far less often than the health itself.
        const float shownHp = Whole(hp);
        const float shownInitialHp = Whole(initialHp);
        if (text == _hpTextWritten && shownHp == _hpShown && shownInitialHp == _initialHpShown)
            return;
        char buffer[96];
        const auto written =
            fmt::format_to_n(buffer, sizeof(buffer), "{:.0f}/{:.0f}", shownHp, shownInitialHp);
        text->text.assign(buffer, std::min(written.size, sizeof(buffer)));
        _hpTextWritten = text;
        _hpShown = shownHp;
        _initialHpShown = shownInitialHp;
    }
}

platform::Routine GameUIController::HpTextPunchEffect() {
    if (_isHpTextPunching) co_return;
    platform::UiText* text = hpText.Get();
    if (!text) co_return;
    _isHpTextPunching = true;
    _hpTextPunch = scene().Service<platform::TweenSystem>().PunchScale(
        text->gameObject(), platform::Vec3{kHpTextPunch}, kHpTextPunchDuration, 1, 0.0f);
    co_await platform::Wait::Completion(_hpTextPunch);
    _isHpTextPunching = false;
}

// --- level bar ---

void GameUIController::SetupLvlBar(float fillingDuration) {
    const LevelsController* levels = LevelsController::instance;
    assert(levels && "SetupLvlBar needs the levels controller");
    if (!levels) {
        // Keep the bar honest even without level numbers to show.
        SetupLvlBar(fillingDuration, 0);
        return;
    }
    SetupLvlBar(fillingDuration, levels->currLevel);
}

void GameUIController::SetupLvlBar(float fillingDuration, int currLevel) {
    if (platform::UiText* current = levelBarCurrentLevelText.Get()) {
        current->text = fmt::format("{}", currLevel);
    }
    if (platform::UiText* next = levelBarNextLevelText.Get()) {
        next->text = fmt::format("{}", currLevel + 1);
    }
    // An older fill still running would fight the new one for the value.
    _lvlBarFill.Kill();
    platform::UiSlider* slider = levelBarSlider.Get();
    if (!slider) return;
    slider->SetValue(0.0f);
    // Bound to the slider, so the tween dies with it and the pointer in the
    // setter never outlives its target.
    _lvlBarFill = scene()
                      .Service<platform::TweenSystem>()
                      .Float(*slider, 0.0f, 1.0f, fillingDuration * kLvlBarFillShare,
                             [slider](float value) { slider->SetValue(value); })
                      .SetEase(platform::Ease::Linear);
}

// --- upgrade block ---

void GameUIController::ChangeUpgradesOpening() {
    const bool open = _isUpgradesOpen;
    if (!open) {
        // Assigning replaces any listener held, so there is never a second.
        if (GameManager* game = GameManager::instance) {
            _currencyListener = platform::Subscribe(
                game->currencyEarned, [this](CurrencyType, bool) { RefreshOpenUpgrades(); });
        }
    } else {
        _currencyListener.Reset();
    }
    if (platform::Animator* animator = upgradesBlockAnimator.Get())
        animator->SetBool("IsOpen", !open);
    _isUpgradesOpen = !_isUpgradesOpen;
    if (LevelsController::instance) {
        if (CameraController* camera = LevelsController::instance->cameraController.Get()) {
            camera->OnUpgradesOpened(_isUpgradesOpen);
        }
    }
}

void GameUIController::RefreshOpenUpgrades() {
    ++_upgradesRefreshes;
    if (UpgradesUIManager* list = UpgradesUIManager::instance) {
        list->UpdateUpgrades();
    } else if (!_missingListReported) {
        // Once: this runs on every currency change.
        platform::Log::Error("There is no upgrade list to refresh");
        _missingListReported = true;
    }
}

// --- alert ---

platform::Routine GameUIController::PlayAlertTextAnim(std::string text) {
    platform::UiText* label = alertText.Get();
    if (!label) co_return;
    // The newest alert owns the text: an older sequence left running would
    // keep writing its own scale and alpha over this one.
    _alertSequence.Kill();
    platform::GameObject& labelObject = label->gameObject();
    labelObject.transform().SetLocalScale(platform::Vec3{0.0f});
    label->SetAlpha(1.0f);
    label->text = std::move(text);
    labelObject.SetActive(true);

    platform::TweenSystem& tweens = scene().Service<platform::TweenSystem>();
    platform::Sequence alert = tweens.CreateSequence();
    alert.Insert(0.0f, tweens.Scale(labelObject, platform::Vec3{1.0f}, kAlertPopDuration)
                           .SetEase(platform::Ease::OutBack));
    alert.Insert(kAlertFadeStart, tweens
                                      .Float(*label, 1.0f, 0.0f, kAlertFadeDuration,
                                             [label](float alpha) { label->SetAlpha(alpha); })
                                      .SetEase(platform::Ease::InQuart));
    _alertSequence = alert;
    // The sequence runs on game time from the next frame, so it ends at this.
    const double endsAt = platform::Time::time() + static_cast<double>(alert.Duration());
    ++_alertsShowing;
    co_await platform::Wait::Completion(alert);
    // Cut short by a newer alert, this one still hides the text when its own
    // sequence would have ended.
    co_await platform::Wait::Until(
        [endsAt] { return platform::Time::time() + kAlertEndSlack >= endsAt; });
    --_alertsShowing;
    // The text may have been destroyed while we waited (the sequence then
    // ends early without touching it).
    if (platform::UiText* shown = alertText.Get()) shown->gameObject().SetActive(false);
}
