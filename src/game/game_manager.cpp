#include "game/game_manager.h"

#include "game/levels_controller.h"
#include "platform/log/log.h"
#include "platform/time/time.h"
#include "ui/ui_manager.h"
#include "units/zuva_controller.h"

GameManager::GameManager(std::shared_ptr<const GameProperties> properties)
    : gameProperties(std::move(properties)), coreValues(std::make_shared<CoreValues>()) {}

void GameManager::OnCreated() {
    instance = this;
    platform::Time::SetTargetFrameRate(60);
}

void GameManager::OnFirstFrame() {
    // Scenes built without screens (tests of one subsystem) have no UI manager.
    if (UIManager* ui = UIManager::instance) ui->UpdateAllCurrencyBars();
}

void GameManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

CurrencyEntity* GameManager::FindCurrency(CurrencyType currencyType) const {
    for (CurrencyEntity& entity : coreValues->currencyEntities) {
        if (entity.currencyType == currencyType) return &entity;
    }
    // The record is repaired on load, so this means a programming error
    // elsewhere; report it instead of inventing a balance.
    platform::Log::Error("There is not currency [{0}]", ToString(currencyType));
    return nullptr;
}

void GameManager::AddCurrency(CurrencyType currencyType, double amount) {
    CurrencyEntity* currency = FindCurrency(currencyType);
    if (!currency) return;
    currency->value += amount;
    if (currencyEarned.HasListeners()) currencyEarned.Invoke(currencyType, amount > 0.0);
    // After the event, so listeners still see the old run total.
    if (amount > 0.0 && currencyType == CurrencyType::Gold) coreValues->goldEarnedOnLvl += amount;
}

double GameManager::GetCurrencyAmount(CurrencyType currencyType) const {
    const CurrencyEntity* currency = FindCurrency(currencyType);
    return currency ? currency->value : 0.0;
}

void GameManager::StartLevel() {
    // A second press of play (two clicks in one frame) would set the run up
    // again over itself and double every listener the set-up adds.
    if (isLevel) {
        platform::Log::Warning("A run is already in progress; the second start is ignored");
        return;
    }
    coreValues->goldEarnedOnLvl = 0.0;
    if (UIManager* ui = UIManager::instance) ui->StartGame();
    LevelsController::instance->PrepareLevelsData();
    // After PrepareLevelsData, which makes the run's upgrade levels the hero reads.
    if (ZuvaController* hero = LevelsController::instance->zuvaController.Get()) {
        hero->SetupParameters();
    } else {
        platform::Log::Error("There is no hero to set up for the run");
    }
    isLevel = true;
    gameStarted.Invoke();
}
