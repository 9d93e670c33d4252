/*
 * Turns save records into JSON and back. Writing builds a tree with one ToJson per record, and
 * EntityToJson picks between them by runtime type. Reading has two stages: while the text is
 * parsed, DuplicateFilter judges list elements and refuses repeats and surplus unknown types, then
 * the Read functions copy the remaining tree into records. The key names are repeated as literals
 * in the writers, the readers and, for lists, the filter, so a renamed key must change in each.
 */
#include "progression/records/records_json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

#include "game/currency_type.h"
#include "platform/io/json_parse.h"
#include "platform/io/json_write.h"
#include "progression/upgrade_type.h"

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

// dynamic_cast can tell the records apart because Entity has a virtual destructor. SaveEntity
// refuses to write on the final null, so a new record type needs its own line here.
JsonValue EntityToJson(const Entity& entity) {
    if (const auto* core = dynamic_cast<const CoreValues*>(&entity)) return ToJson(*core);
    if (const auto* upgrades = dynamic_cast<const UpgradesData*>(&entity)) return ToJson(*upgrades);
    return JsonValue();
}

UpgradesData ReadUpgradesData(const JsonReader& reader) {
    UpgradesData data;
    reader.OptionalArray("upgradeEntities", [&data](const JsonReader& item) {
        // The entry is appended with its defaults and then filled in place, so one without
        // upgradeLevel comes out at level 1.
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
    // Null and a missing key both skip the read and leave the optional empty, which is how a save
    // made before the first run comes back unchanged.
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

namespace {

// Drops an entry of upgradeEntities or currencyEntities whose type an
// earlier entry of the same list had, and unknown types past the first
// kMaxUnknownTypesPerList of a list: a newer build adds a few types, a file
// of a million made-up ones would only fill memory. The type is judged as the reader
// takes it: absent reads as 0, 3.0 as 3; an entry the reader would refuse
// is left for it to refuse.
class DuplicateFilter final : public platform::json::ElementFilter {
public:
    // Pushes a List for each array, tracked or not, so that ArrayEnds pops the matching one and
    // elements of an inner array are not judged by the outer list's rules. permanentUpgradesData
    // and levelUpgradesData both hold an upgradeEntities array: each gets its own seen set, so a
    // type found in both is no repeat, while both count into duplicateUpgrades.
    void ArrayBegins(std::string_view key) override {
        List list;
        if (key == "upgradeEntities") {
            list.typeKey = "upgradeType";
            list.dropped = &_report.duplicateUpgrades;
            list.known = [](std::int64_t type) {
                return kUpgradeTypeTable.FindInteger(type) != nullptr;
            };
        } else if (key == "currencyEntities") {
            list.typeKey = "currencyType";
            list.dropped = &_report.duplicateCurrencies;
            list.known = [](std::int64_t type) {
                return kCurrencyTypeTable.FindInteger(type) != nullptr;
            };
        }
        _lists.push_back(std::move(list));
    }

    void ArrayEnds() override {
        if (!_lists.empty()) _lists.pop_back();
    }

    // Repeats are tested before the limit, so a second copy of a kept unknown type counts as a
    // duplicate and uses up no place. A type dropped by the limit is not put in seen, which bounds
    // that set to the known types plus kMaxUnknownTypesPerList.
    bool Keep(const JsonValue& element) override {
        if (_lists.empty() || !_lists.back().dropped) return true;
        List& list = _lists.back();
        const std::optional<std::int64_t> type = TypeOf(element, list.typeKey);
        if (!type) return true;
        if (list.seen.contains(*type)) {
            ++*list.dropped;
            return false;
        }
        if (!list.known(*type)) {
            if (list.unknownKept == kMaxUnknownTypesPerList) {
                ++_report.unknownTypesDropped;
                return false;
            }
            ++list.unknownKept;
        }
        list.seen.insert(*type);
        return true;
    }

    const SaveReadReport& Report() const { return _report; }

private:
    // The state of one open array. A null dropped marks a list that is not tracked; otherwise it
    // points into the filter's _report, so it stays valid when _lists grows, and known is set
    // together with it.
    struct List {
        std::string_view typeKey;  // empty: a list of something else
        std::size_t* dropped = nullptr;
        bool (*known)(std::int64_t) = nullptr;
        std::size_t unknownKept = 0;
        std::unordered_set<std::int64_t> seen;
    };

    // Gives nullopt for what cannot be a 32-bit type, such as 3.5, "3" or 2147483648, and Keep
    // then passes the element on.
    static std::optional<std::int64_t> TypeOf(const JsonValue& element, std::string_view typeKey) {
        if (!element.is_object()) return std::nullopt;
        const auto found = element.find(typeKey);
        if (found == element.end()) return 0;
        if (found->is_number_integer()) {
            // Checked as unsigned first: read straight as int64, 18446744073709551615 would turn
            // into -1 and be taken for that type.
            if (found->is_number_unsigned() &&
                found->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            const auto value = found->get<std::int64_t>();
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return value;
        }
        if (found->is_number_float()) {
            const double value = found->get<double>();
            // The range test must come before the cast, since converting a double that int64
            // cannot hold is undefined; the trunc test alone lets 1e300 through.
            if (value != std::trunc(value) || value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return static_cast<std::int64_t>(value);
        }
        return std::nullopt;
    }

    SaveReadReport _report;
    std::vector<List> _lists;
};

}  // namespace

CoreValues ParseCoreValues(std::string_view text, const std::string& fileName,
                           SaveReadReport* report) {
    DuplicateFilter filter;
    const JsonValue root = platform::json::Parse(text, fileName, &filter);
    CoreValues values = ReadCoreValues(JsonReader(root, fileName));
    // Copied only after the read has succeeded, so an exception leaves the caller's report as it
    // was.
    if (report) *report = filter.Report();
    return values;
}

// Gives the same text as SaveEntity writes for a CoreValues, since EntityToJson ends in the same
// ToJson.
std::string SerializeCoreValues(const CoreValues& values) { return json::Dump(ToJson(values)); }
