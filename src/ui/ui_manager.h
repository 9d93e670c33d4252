#pragma once
// UIManager: the top of the screens. Switches between the menu part, the
// game part and the end-of-run window, and keeps every currency bar showing
// its currency's amount, with a short punch when the currency was earned.
//
// Ownership: the parts and texts are authored references into the screen
// tree; the manager owns none of them and skips one that reads empty. It
// hosts the punch routines, so it sits on an object that is never switched
// off (Managers/UI/UIManager): a switched-off host would stop a punch with
// its gate shut.

#include <map>
#include <vector>

#include "game/currency_type.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "platform/routine/routine.h"
#include "ui/currency_text.h"

namespace platform {
class GameObject;
}  // namespace platform

class UIManager final : public platform::Component {
public:
    // Registered when created; a second manager destroys its own object.
    static inline UIManager* instance = nullptr;

    platform::Ref<platform::GameObject> menuPart;
    platform::Ref<platform::GameObject> gamePart;
    // No scene has a win screen; empty is fine.
    platform::Ref<platform::GameObject> winPart;
    platform::Ref<platform::GameObject> losePart;
    // Hidden when a level starts.
    platform::Ref<platform::GameObject> overallGoldBar;
    // One bar per currency; the first of a currency is the one used.
    std::vector<CurrencyText> currencyBars;
    // Per currency: a punch may start (true, or no entry) or one is running
    // or cooling down (false).
    std::map<CurrencyType, bool> currenciesPunchEffectDict;

    // Shows the menu part and hides the game part.
    void PrepareUI();
    // Listens to GameManager::currencyEarned for the rest of the scene.
    void SetupCurrencyEarnedEvents();
    // Refreshes every bar, never punching.
    void UpdateAllCurrencyBars();
    // Writes the amount into the bar's texts whose own active flag is set
    // (a text switched off itself keeps its old number) and punches the bar
    // when isEarn. A currency without a bar is an error line.
    void UpdateCurrencyBar(CurrencyType currencyType, bool isEarn);
    // The first bar of the currency, or nullptr.
    CurrencyText* GetCurrencyBarByType(CurrencyType currencyType);
    // Punches every text of the bar, at most once every 0.5 s of game time.
    platform::Routine CurrencyBarPunchEffect(CurrencyType currencyType);

    // A level starts: the game part replaces the menu and the HUD is set up.
    void StartGame();
    // The run ended: fills the end-of-run window, then shows it over the
    // game part.
    void ShowLose();
    void ShowWin();

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    platform::Subscription _currencyEarned;
};
