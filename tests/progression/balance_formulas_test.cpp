/*
 * Checks each formula at levels one to four against a table of expected values, and checks how an
 * unknown formula type is reported. A table row passes through the parameterized suite into the
 * static UpgradesManager::CalculateValue, so no running game or save is involved. Covering another
 * formula takes only another row.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "progression/upgrades_manager.h"

namespace {

struct FormulaCase {
    const char* name;
    BalanceCalculationType type;
    float initValue;
    std::vector<float> rates;
    // Index 0 belongs to level 1, hence the level - 1 in the test. A row needs all four values,
    // since the loop reads them without a size check.
    std::vector<float> levelsOneToFour;
};

void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.name; }

class BalanceFormula : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(BalanceFormula, ValuesAtLevelsOneToFour) {
    const FormulaCase& c = GetParam();
    for (int level = 1; level <= 4; ++level) {
        // The comparison allows a few units in the last place, because results such as 10 * 1.1 *
        // 1.1 have no exact float form.
        EXPECT_FLOAT_EQ(UpgradesManager::CalculateValue(c.type, c.initValue, c.rates, level),
                        c.levelsOneToFour[level - 1])
            << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, BalanceFormula,
    ::testing::Values(
        FormulaCase{
            "Arithmetic", BalanceCalculationType::Arithmetic, 10.0f, {2.0f}, {10, 12, 14, 16}},
        // Steps grow by r1: 10, +2, +3, +4.
        FormulaCase{"ArithmeticArithmetic",
                    BalanceCalculationType::ArithmeticArithmetic,
                    10.0f,
                    {2.0f, 1.0f},
                    {10, 12, 15, 19}},
        FormulaCase{
            "Geometric", BalanceCalculationType::Geometric, 10.0f, {1.5f}, {10, 15, 22.5f, 33.75f}},
        // The exponent is t, not t - 1: level 1 already grows.
        FormulaCase{"Exponential",
                    BalanceCalculationType::Exponential,
                    10.0f,
                    {0.1f},
                    {11.0f, 12.1f, 13.31f, 14.641f}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(BalanceFormulaErrors, UnknownTypeIsAnArgumentOutOfRangeNamingTheParameter) {
    const std::vector<float> rates{1.0f};
    try {
        UpgradesManager::CalculateValue(static_cast<BalanceCalculationType>(7), 1.0f, rates, 1);
        // Without this line a call that throws nothing would pass the test unnoticed.
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("calculationType"), std::string::npos);
    }
}

}  // namespace
