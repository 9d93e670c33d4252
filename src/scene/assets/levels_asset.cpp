#include "scene/assets/levels_asset.h"

#include <fmt/format.h>

#include "platform/io/json_parse.h"

std::vector<MonsterSpawnProps> ReadMonsterSpawnProps(const platform::JsonReader& reader) {
    std::vector<MonsterSpawnProps> rows;
    reader.RequiredArray("monsterSpawnProps", [&rows](const platform::JsonReader& r) {
        MonsterSpawnProps row;
        r.Required(
            "monsterType", row.monsterType,
            {MonsterType::Simple, MonsterType::Fast, MonsterType::Heavy, MonsterType::Boss_1});
        r.Required("startValue", row.startValue);
        r.Required("levelIncrementor", row.levelIncrementor);
        r.Required("minLevel", row.minLevel);
        r.Required("maxAmount", row.maxAmount);
        for (const MonsterSpawnProps& earlier : rows) {
            if (earlier.monsterType == row.monsterType) {
                r.Fail("monsterType",
                       fmt::format("a second row for {}", ToString(row.monsterType)));
            }
        }
        if (row.minLevel < 1) r.Fail("minLevel", "must be at least 1");
        rows.push_back(row);
    });
    return rows;
}

std::vector<MonsterSpawnProps> LoadMonsterSpawnProps(const std::filesystem::path& file) {
    const platform::JsonValue root = platform::json::LoadFile(file);
    return ReadMonsterSpawnProps(platform::JsonReader(root, file.string()));
}
