#pragma once
// BalanceRecorder: watches the runs of one `zuva simulate` seed from the
// simulation loop and keeps its levels and purchases for the report. It only
// observes: the game's events (purchases, currency changes, the run's start)
// and, once a frame, the levels controller and the currencies. The game
// holds no reporting code.
//
// The loop calls, per run: BeginRun while the menu is built (before any
// purchase), RunStarted once play was pressed, AfterFrame after every frame
// of the run, and EndRun with the run's line once it is over. The scene is
// rebuilt between runs, so every run subscribes anew.

#include <cstdint>
#include <vector>

#include "commands/report/balance_records.h"
#include "platform/event/event.h"
#include "platform/io/json_value.h"
#include "progression/records/upgrade_entity.h"

class BalanceRecorder {
public:
    explicit BalanceRecorder(std::uint64_t seed) : _seed(seed) {}

    void BeginRun(int run);
    // runStart: the game time the run's seconds count from.
    void RunStarted(double runStart);
    // killsSoFar: the run's kills up to this frame.
    void AfterFrame(int killsSoFar);
    // line: the run line as printed; its fields become the run's row.
    void EndRun(const platform::JsonValue& line);

    const BalanceRecords& records() const { return _records; }

private:
    struct OpenLevel {
        int level = 0;
        double start = 0.0;
        int killsBefore = 0;
        double goldBefore = 0.0;
        double exp = 0.0;
    };

    void OnUpgradeMade();
    void CloseLevel();
    // Both sides' levels as the save record holds them now.
    void TakeLevels(std::vector<UpgradeEntity>& permanent, std::vector<UpgradeEntity>& run) const;

    std::uint64_t _seed;
    BalanceRecords _records;
    int _run = 0;
    bool _inRun = false;
    double _runStart = 0.0;
    int _kills = 0;
    OpenLevel _open;
    double _lastExp = 0.0;
    std::vector<UpgradeEntity> _permanent;
    std::vector<UpgradeEntity> _runLevels;
    platform::Subscription _onUpgrade;
    platform::Subscription _onStart;
    platform::Subscription _onCurrency;
};
