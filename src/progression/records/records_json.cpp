#include "progression/records/records_json.h"

#include "platform/io/json_parse.h"
#include "platform/io/json_write.h"

using platform::JsonReader;
using platform::JsonValue;
namespace json = platform::json;

JsonValue ToJson(const UpgradesData& data) {
    JsonValue entities = JsonValue::array();
    for (const UpgradeEntity& entity : data.upgradeEntities) {
        JsonValue item = JsonValue::object();
        item["upgradeType"] = json::Enum(entity.upgradeType);
        item["upgradeLevel"] = entity.upgradeLevel;
        entities.push_back(std::move(item));
    }
    JsonValue result = JsonValue::object();
    result["upgradeEntities"] = std::move(entities);
    return result;
}

JsonValue ToJson(const CoreValues& values) {
    JsonValue currencies = JsonValue::array();
    for (const CurrencyEntity& currency : values.currencyEntities) {
        JsonValue item = JsonValue::object();
        item["currencyType"] = json::Enum(currency.currencyType);
        item["value"] = json::Number(currency.value);
        currencies.push_back(std::move(item));
    }
    JsonValue result = JsonValue::object();
    result["permanentUpgradesData"] = ToJson(values.permanentUpgradesData);
    // Absent run levels are written as null and read back as absent.
    result["levelUpgradesData"] =
        values.levelUpgradesData ? ToJson(*values.levelUpgradesData) : JsonValue();
    result["currencyEntities"] = std::move(currencies);
    result["goldEarnedOnLvl"] = json::Number(values.goldEarnedOnLvl);
    result["maxLevel"] = values.maxLevel;
    result["minutesCounter"] = values.minutesCounter;
    result["timeCounter"] = json::Number(values.timeCounter);
    result["timeCounterEndless"] = json::Number(values.timeCounterEndless);
    result["isMusicEnable"] = values.isMusicEnable;
    result["isSoundsEnable"] = values.isSoundsEnable;
    return result;
}

JsonValue EntityToJson(const Entity& entity) {
    if (const auto* core = dynamic_cast<const CoreValues*>(&entity)) return ToJson(*core);
    if (const auto* upgrades = dynamic_cast<const UpgradesData*>(&entity)) return ToJson(*upgrades);
    return JsonValue();
}

UpgradesData ReadUpgradesData(const JsonReader& reader) {
    UpgradesData data;
    reader.OptionalArray("upgradeEntities", [&data](const JsonReader& item) {
        UpgradeEntity& entity = data.upgradeEntities.emplace_back();
        // Saved enums keep any integer: a type this build does not know
        // (written by a newer one) is carried along, not treated as damage.
        item.OptionalKeepingUnknown("upgradeType", entity.upgradeType);
        item.Optional("upgradeLevel", entity.upgradeLevel);
    });
    return data;
}

CoreValues ReadCoreValues(const JsonReader& reader) {
    CoreValues values;
    reader.OptionalObject("permanentUpgradesData", [&values](const JsonReader& r) {
        values.permanentUpgradesData = ReadUpgradesData(r);
    });
    const JsonValue& node = reader.Node();
    if (!node.is_object()) reader.Fail("", "expected an object");
    const auto level = node.find("levelUpgradesData");
    if (level != node.end() && !level->is_null()) {
        reader.OptionalObject("levelUpgradesData", [&values](const JsonReader& r) {
            values.levelUpgradesData = ReadUpgradesData(r);
        });
    }
    reader.OptionalArray("currencyEntities", [&values](const JsonReader& item) {
        CurrencyEntity& currency = values.currencyEntities.emplace_back();
        item.OptionalKeepingUnknown("currencyType", currency.currencyType);
        item.Optional("value", currency.value);
    });
    reader.Optional("goldEarnedOnLvl", values.goldEarnedOnLvl);
    reader.Optional("maxLevel", values.maxLevel);
    reader.Optional("minutesCounter", values.minutesCounter);
    reader.Optional("timeCounter", values.timeCounter);
    reader.Optional("timeCounterEndless", values.timeCounterEndless);
    reader.Optional("isMusicEnable", values.isMusicEnable);
    reader.Optional("isSoundsEnable", values.isSoundsEnable);
    return values;
}

CoreValues ParseCoreValues(std::string_view text, const std::string& fileName) {
    const JsonValue root = platform::json::Parse(text, fileName);
    return ReadCoreValues(JsonReader(root, fileName));
}

std::string SerializeCoreValues(const CoreValues& values) { return json::Dump(ToJson(values)); }
