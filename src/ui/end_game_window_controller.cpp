/*
 * Fills the end-of-run window and handles its gold bonus. Pressing the bonus button only requests
 * an ad; the payment comes later, through adWatched, when the ad was watched to the end. Returning
 * to the menu is a separate step that can fail and be tried again.
 */
#include "ui/end_game_window_controller.h"

#include <string>

#include "effects/helper.h"
#include "effects/value_format.h"
#include "game/game_manager.h"
#include "game/levels_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "services/ads_manager.h"

namespace {

constexpr const char* kBonusLabel = "{0:F1}x gold";

// A text that is not set or is already gone is skipped.
void SetText(const platform::Ref<platform::UiText>& ref, std::string text) {
    if (platform::UiText* shown = ref.Get()) shown->text = std::move(text);
}

}  // namespace

void EndGameWindowController::OnCreated() {
    if (instance && instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance = this;
}

void EndGameWindowController::OnDestroyed() {
    // The adWatched handler captures this window, so its subscription has to end with it.
    _bonusClick.Reset();
    _adWatched.Reset();
    if (instance == this) instance = nullptr;
}

// Needs a live GameManager with its core values and properties in place.
void EndGameWindowController::SetupEndScreen() {
    GameManager& game = *GameManager::instance;
    const CoreValues& core = *game.coreValues;
    SetText(currentChapterNameText, kChapterName);
    SetText(currentLevelText, std::to_string(core.maxLevel));
    SetText(goldEarnedAmountText, Helper::FormatNumber(core.goldEarnedOnLvl));
    SetText(goldBonusBtnText, FormatValue(kBonusLabel, game.gameProperties->endLevelGoldBonus));
    if (platform::UiButton* button = goldBonusBtn.Get()) {
        // Captures nothing and looks the manager up at each press.
        _bonusClick = platform::Subscribe(button->onClick, [] {
            if (AdsManager* ads = AdsManager::instance) {
                ads->ShowAd(AdType::BonusGold);
            } else {
                platform::Log::Error("There is no ads manager to show the bonus ad");
            }
        });
    }
    if (AdsManager* ads = AdsManager::instance) {
        // The loader clears the listeners of adWatched after raising it, so each setup subscribes
        // anew and is paid for one ad at most.
        _adWatched = platform::Subscribe(ads->adWatched, [this] { GainGoldBonus(); });
    }
}

void EndGameWindowController::GainGoldBonus() {
    GameManager& game = *GameManager::instance;
    const double earned = game.coreValues->goldEarnedOnLvl;
    const float bonus = game.gameProperties->endLevelGoldBonus;
    // Shows the full total, while the credit below is smaller: with 100 earned and a factor of
    // 2.5, the text gets 250 and 150 is added.
    SetText(goldEarnedAmountText, Helper::FormatNumber(earned * static_cast<double>(bonus)));
    if (platform::UiButton* button = goldBonusBtn.Get()) button->gameObject().SetActive(false);
    // Only the extra part: the earned gold was credited as it was collected.
    // The factor's subtraction stays in float, as the balance reads it.
    const float extra = bonus - 1.0f;
    game.AddCurrency(CurrencyType::Gold, earned * static_cast<double>(extra));
}

// True only when the levels controller accepted the change to the menu; on false the caller should
// keep the window open.
bool EndGameWindowController::ReturnToMenu() {
    LevelsController* levels = LevelsController::instance;
    if (!levels) {
        platform::Log::Error("There is no levels controller to return to the menu");
        return false;
    }
    if (levels->LoadMenu()) return true;
    platform::Log::Error(
        "The run's results could not be saved; the end-of-run window stays open to try again");
    return false;
}
