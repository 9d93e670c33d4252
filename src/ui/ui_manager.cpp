/*
 * Switches the top-level screen parts and keeps the currency bars in step with GameManager. The
 * first frame shows the menu part and subscribes to currencyEarned; each event then rewrites that
 * currency's texts from the current amount and, for an earning, starts a punch routine.
 * currenciesPunchEffectDict is the gate those routines share, so quick earnings do not pile
 * punches onto one bar. StartGame and ShowLose change the visible parts and have the HUD or the
 * end-of-run window filled.
 */
#include "ui/ui_manager.h"

#include <string>

#include "effects/helper.h"
#include "game/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_text.h"
#include "ui/end_game_window_controller.h"
#include "ui/game_ui_controller.h"

namespace {

constexpr float kPunch = 0.2f;
constexpr float kPunchDuration = 0.2f;
// Longer than kPunchDuration, so a punch of 0.2 s leaves 0.3 s of rest before the same bar may
// punch again.
constexpr double kPunchCooldown = 0.5;

void SetActive(const platform::Ref<platform::GameObject>& part, bool active) {
    if (platform::GameObject* object = part.Get()) object->SetActive(active);
}

}  // namespace

void UIManager::OnCreated() {
    if (instance && instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance = this;
}

void UIManager::OnFirstFrame() {
    PrepareUI();
    SetupCurrencyEarnedEvents();
}

void UIManager::OnDestroyed() {
    _currencyEarned.Reset();
    if (instance == this) instance = nullptr;
}

void UIManager::PrepareUI() {
    SetActive(menuPart, true);
    SetActive(gamePart, false);
}

void UIManager::SetupCurrencyEarnedEvents() {
    GameManager* game = GameManager::instance;
    if (!game) {
        platform::Log::Error("There is no game manager for the currency bars to follow");
        return;
    }
    _currencyEarned =
        platform::Subscribe(game->currencyEarned, [this](CurrencyType currencyType, bool isEarn) {
            UpdateCurrencyBar(currencyType, isEarn);
        });
}

void UIManager::UpdateAllCurrencyBars() {
    // By index: a bar's refresh never changes the list, but keep no iterator
    // across calls out anyway.
    for (std::size_t i = 0; i < currencyBars.size(); ++i) {
        // Goes through the lookup by type, so if two bars name the same currency, the first is
        // refreshed twice and the second not at all.
        UpdateCurrencyBar(currencyBars[i].currencyType, false);
    }
}

void UIManager::UpdateCurrencyBar(CurrencyType currencyType, bool isEarn) {
    CurrencyText* bar = GetCurrencyBarByType(currencyType);
    if (!bar) {
        platform::Log::Error("There is not currency [{0}]", ToString(currencyType));
        return;
    }
    // Without a game manager the bar shows a formatted zero instead of keeping an old amount.
    const double amount =
        GameManager::instance ? GameManager::instance->GetCurrencyAmount(currencyType) : 0.0;
    const std::string shown = Helper::FormatNumber(amount);
    for (const platform::Ref<platform::UiText>& ref : bar->textObjects) {
        platform::UiText* text = ref.Get();
        // Only the text's own flag is tested, so a text inside a hidden part still gets the new
        // number and is right when the part shows.
        if (!text || !text->gameObject().activeSelf()) continue;
        // Written only when it changes, so an unchanged amount costs no copy.
        if (text->text != shown) text->text = shown;
    }
    if (isEarn) StartRoutine(CurrencyBarPunchEffect(currencyType));
}

CurrencyText* UIManager::GetCurrencyBarByType(CurrencyType currencyType) {
    for (CurrencyText& bar : currencyBars) {
        if (bar.currencyType == currencyType) return &bar;
    }
    return nullptr;
}

// Takes the currency and not the bar, and finds the bar itself, so no pointer into currencyBars is
// needed after the wait.
platform::Routine UIManager::CurrencyBarPunchEffect(CurrencyType currencyType) {
    // try_emplace inserts true for a currency's first punch and leaves an existing entry alone, so
    // a false set by an earlier punch ends this call. With earnings at 0.0, 0.3 and 0.6 s, the
    // first and last punch; the one at 0.3 s is dropped, not queued.
    bool& ready = currenciesPunchEffectDict.try_emplace(currencyType, true).first->second;
    if (!ready) co_return;
    ready = false;
    if (CurrencyText* bar = GetCurrencyBarByType(currencyType)) {
        auto& tweens = scene().Service<platform::TweenSystem>();
        for (const platform::Ref<platform::UiText>& ref : bar->textObjects) {
            if (platform::UiText* text = ref.Get()) {
                tweens.PunchScale(text->gameObject(), platform::Vec3{kPunch}, kPunchDuration, 1,
                                  0.0f);
            }
        }
    }
    co_await platform::Wait::Seconds(kPunchCooldown);
    // Written by key and not through ready: the map is public, and an entry erased during the wait
    // would leave that reference dangling.
    currenciesPunchEffectDict[currencyType] = true;
}

void UIManager::StartGame() {
    SetActive(menuPart, false);
    SetActive(gamePart, true);
    SetActive(overallGoldBar, false);
    // The parts have already switched at this point, so a missing HUD controller costs only the
    // HUD's set-up and not the change of screen.
    if (GameUIController* hud = GameUIController::instance) {
        hud->SetupGameUI();
    } else {
        platform::Log::Error("There is no HUD controller to set up for the level");
    }
}

void UIManager::ShowLose() {
    // Filled before it shows, so the window never flashes old numbers.
    if (EndGameWindowController* window = EndGameWindowController::instance) {
        window->SetupEndScreen();
    } else {
        platform::Log::Error("There is no end-of-run window controller to fill the window");
    }
    // Shown even when no window controller was found; the error is logged and the window appears
    // without being filled.
    SetActive(losePart, true);
}

void UIManager::ShowWin() { SetActive(winPart, false); }
