#include "scene/assets/levels_asset.h"

#include <fmt/format.h>

#include "platform/io/json_parse.h"

std::vector<MonsterSpawnProps> ReadMonsterSpawnProps(const platform::JsonReader& reader) {
    std::vector<MonsterSpawnProps> rows;
    reader.RequiredArray("monsterSpawnProps", [&rows](const platform::JsonReader& r) {
        MonsterSpawnProps row;
        r.Required("monsterType", row.monsterType, kMonsterTypeTable);
        r.Required("startValue", row.startValue);
        r.Required("levelIncrementor", row.levelIncrementor);
        r.Required("minLevel", row.minLevel, platform::Positive());
        r.Required("maxAmount", row.maxAmount);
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
