/*
 * Reads the monster spawn rows of a level file in file order, checking each field's range as it
 * goes. Loading parses the file first and passes its path along as the reader's name.
 */
#include "scene/assets/levels_asset.h"

#include <fmt/format.h>

#include "platform/io/json_parse.h"
#include "scene/assets/asset_ranges.h"

std::vector<MonsterSpawnProps> ReadMonsterSpawnProps(const platform::JsonReader& reader) {
    std::vector<MonsterSpawnProps> rows;
    // One row per monster type at most (checked below).
    const platform::ArrayLength length{.max = kMonsterTypeTable.Values().size()};
    reader.RequiredArray("monsterSpawnProps", length, [&rows](const platform::JsonReader& r) {
        MonsterSpawnProps row;
        // Zero is allowed for these amounts, while minLevel must be above 0.
        const auto amount = platform::NonNegative().AtMost(kMaxMonstersPerLevel);
        r.Required("monsterType", row.monsterType, kMonsterTypeTable);
        r.Required("startValue", row.startValue, amount);
        r.Required("levelIncrementor", row.levelIncrementor, amount);
        r.Required("minLevel", row.minLevel, platform::Positive());
        r.Required("maxAmount", row.maxAmount, amount);
        // Compares with the rows accepted so far; the row itself is added only afterwards, so it
        // never matches itself. The length limit alone would let a repeated type through whenever
        // another type is left out.
        for (const MonsterSpawnProps& earlier : rows) {
            if (earlier.monsterType == row.monsterType) {
                r.Fail("monsterType",
                       fmt::format("a second row for {}", ToString(row.monsterType)));
            }
        }
        rows.push_back(row);
    });
    return rows;
}

std::vector<MonsterSpawnProps> LoadMonsterSpawnProps(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    return ReadMonsterSpawnProps(platform::JsonReader(root, file.string()));
}
