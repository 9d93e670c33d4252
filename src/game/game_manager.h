#pragma once
// GameManager: the central component of the game scene. Holds the save
// record and the balance asset, the two currencies and their change event,
// and starts a run.

#include <memory>

#include "game/currency_type.h"
#include "game/game_properties.h"
#include "platform/core/component.h"
#include "platform/event/event.h"
#include "progression/records/core_values.h"

class GameManager final : public platform::Component {
public:
    // Set when created (plain assignment), cleared when destroyed.
    static inline GameManager* instance = nullptr;

    // The balance asset outlives every scene; the scene builder passes it.
    explicit GameManager(std::shared_ptr<const GameProperties> properties);

    std::shared_ptr<const GameProperties> gameProperties;
    // The save record; replaced as a whole when the save data is prepared.
    std::shared_ptr<CoreValues> coreValues;
    bool isLevel = false;

    // (currency, true when the change was a gain), after every change.
    platform::Event<CurrencyType, bool> currencyEarned;
    platform::Event<> gameStarted;
    platform::Event<> gameEnded;

    // Adds a signed amount; no bounds, nothing saved here.
    void AddCurrency(CurrencyType currencyType, double amount);
    double GetCurrencyAmount(CurrencyType currencyType) const;
    // Starts a run (the menu's play button). While a run is in progress it
    // only logs a warning.
    void StartLevel();

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    CurrencyEntity* FindCurrency(CurrencyType currencyType) const;
};
