/*
 * Limits a save's numbers in two passes: one Clamp per field first corrects values in place and
 * counts the changes, then each adds its line, in a fixed order. The counters live only for one
 * call, so a second call on the same record finds nothing to report.
 */
#include "progression/records/save_ranges.h"

#include <algorithm>
#include <cmath>

#include "platform/io/number_range.h"

namespace {

// Called on one value after another, so one object covers a whole list: levels 0, 5 and 20000
// become 1, 5 and 10000, reported as 2 entries.
template <typename T>
class Clamp {
public:
    Clamp(std::string field, T lo, T hi) : _field(std::move(field)), _lo(lo), _hi(hi) {}

    void operator()(T& value) {
        const T clamped = std::clamp(value, _lo, _hi);
        if (clamped == value) return;
        value = clamped;
        ++_count;
    }

    void Report(std::vector<std::string>& lines) const {
        if (_count == 0) return;
        lines.push_back("The save's " + _field + " is outside " + platform::NumberText(_lo) +
                        " to " + platform::NumberText(_hi) + " in " + std::to_string(_count) +
                        (_count == 1 ? " entry" : " entries") + "; clamped into it");
    }

private:
    std::string _field;
    T _lo;
    T _hi;
    std::size_t _count = 0;
};

}  // namespace

std::vector<std::string> ClampToSupportedRanges(CoreValues& values) {
    Clamp<int> permanent("permanentUpgradesData upgradeLevel", 1, kMaxUpgradeLevel);
    for (UpgradeEntity& entity : values.permanentUpgradesData.upgradeEntities)
        permanent(entity.upgradeLevel);
    Clamp<int> run("levelUpgradesData upgradeLevel", 1, kMaxUpgradeLevel);
    // Without run levels the counter stays 0 and Report adds no line.
    if (values.levelUpgradesData) {
        for (UpgradeEntity& entity : values.levelUpgradesData->upgradeEntities)
            run(entity.upgradeLevel);
    }
    Clamp<double> amounts("currency value", 0.0, kMaxCurrencyAmount);
    for (CurrencyEntity& currency : values.currencyEntities) amounts(currency.value);
    Clamp<double> goldEarned("goldEarnedOnLvl", 0.0, kMaxCurrencyAmount);
    goldEarned(values.goldEarnedOnLvl);
    Clamp<int> maxLevel("maxLevel", 1, kMaxLevelReached);
    maxLevel(values.maxLevel);

    std::vector<std::string> lines;
    permanent.Report(lines);
    run.Report(lines);
    amounts.Report(lines);
    goldEarned.Report(lines);
    maxLevel.Report(lines);
    return lines;
}
