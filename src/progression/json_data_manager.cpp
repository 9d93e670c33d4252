/*
 * Runs the save's life cycle from one scene component. Creation claims the shared instance and
 * subscribes saving to the background event. The first activation clears temporaries, settles the
 * first-run key, reads and corrects the record, and publishes it in GameManager; saving turns that
 * same record into JSON and replaces the file through AtomicFile. GameManager::instance and
 * UpgradesManager::instance must both be set before the first activation, because loading goes
 * through them.
 */
#include "progression/json_data_manager.h"

#include <system_error>
#include <vector>

#include "game/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json_write.h"
#include "platform/io/keep_aside.h"
#include "platform/io/read_whole_file.h"
#include "platform/log/log.h"
#include "progression/records/records_json.h"
#include "progression/records/save_ranges.h"
#include "progression/upgrades_manager.h"

namespace fs = std::filesystem;

JsonDataManager::JsonDataManager(const fs::path& dataFolder,
                                 std::shared_ptr<platform::Preferences> preferences)
    : _path(dataFolder.string()), _preferences(std::move(preferences)) {}

// The first component to get here becomes the shared instance. A later one destroys its own game
// object and returns before subscribing, so one background event does not save twice.
void JsonDataManager::OnCreated() {
    if (instance && instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance = this;
    platform::Log::Info("{0}", _path);
    _backgrounded = platform::Subscribe(scene().input().backgrounded, [this] { SaveAllData(); });
}

void JsonDataManager::OnActivated() {
    // Once per scene: a second load would throw away the progress in memory.
    if (_prepared) return;
    // Set before the load, so an activation arriving while PrepareData runs returns at the test
    // above.
    _prepared = true;
    PrepareData();
}

void JsonDataManager::OnDestroyed() {
    // A duplicate is destroyed while the first component still holds the pointer, so only the
    // owner may clear it.
    if (instance == this) instance = nullptr;
}

fs::path JsonDataManager::GeneralFilePath() const { return fs::path(_path) / _generalFileName; }

void JsonDataManager::PrepareData() {
    const std::vector<std::string> stale =
        platform::AtomicFile::RemoveStaleTemporaries(GeneralFilePath());
    if (!stale.empty()) {
        platform::Log::Info("Removed {0} temporary file(s) left by an interrupted save in {1}",
                            stale.size(), _path);
    }
    // This must be settled before the save is read. With readable preferences and no key,
    // DeleteAllFiles moves general.json to a .bak name, LoadGeneralFile then finds it Missing, and
    // a new record is made. With Corrupt or NotRegular preferences the file stays and is loaded.
    if (!_preferences->HasKey(kFirstRunKey)) {
        const platform::PreferencesSource source = _preferences->Source();
        _preferences->SetInt(kFirstRunKey, 1);
        // A damaged preferences file says nothing about the player: only a
        // first start, or preferences wiped on purpose, discard the save.
        if (source == platform::PreferencesSource::Corrupt ||
            source == platform::PreferencesSource::NotRegular) {
            platform::Log::Warning(
                "The preferences could not be read, so \"{0}\" is unknown: {1} is kept and "
                "\"{0}\" is set again",
                kFirstRunKey, _generalFileName);
        } else {
            DeleteAllFiles();
        }
    }
    std::shared_ptr<CoreValues> loaded = LoadGeneralFile();
    if (loaded) {
        RepairRecord(*loaded);
        GameManager::instance->coreValues = std::move(loaded);
    } else {
        GameManager::instance->coreValues = NewPlayerRecord();
    }
    platform::Log::Warning("Full data loaded");
}

// Returns nullptr for an absent, non-regular, unreadable or damaged save alike, so PrepareData
// needs one fallback. NotRegular must be tested before text, whose branch moves the file aside.
std::shared_ptr<CoreValues> JsonDataManager::LoadGeneralFile() {
    const fs::path file = GeneralFilePath();
    platform::ReadError readError;
    const std::optional<std::string> text = platform::ReadWholeFile(file, readError);
    if (readError.failure == platform::ReadFailure::Missing) return nullptr;  // a new player
    if (readError.failure == platform::ReadFailure::NotRegular) {
        // Someone put it there; it is not ours to move. Saves will fail.
        platform::Log::Error(
            "The save {0} is not a regular file ({1}); it is left alone and the "
            "game starts as a new player",
            file.string(), platform::NonRegularFileKind(file).value_or("gone"));
        return nullptr;
    }
    if (!text) {
        platform::Log::Error("The save {0}; {1} and the game starts as a new player",
                             readError.message, KeepAside(file, ".corrupt"));
        return nullptr;
    }
    try {
        SaveReadReport report;
        auto values =
            std::make_shared<CoreValues>(ParseCoreValues(*text, _generalFileName, &report));
        if (report.duplicateUpgrades + report.duplicateCurrencies > 0) {
            platform::Log::Warning(
                "The save repeats {0} upgrade and {1} currency entries; the first of each type "
                "is kept, the repeats are dropped",
                report.duplicateUpgrades, report.duplicateCurrencies);
        }
        // The limit holds per list, but the count is summed over the lists: 1200 different unknown
        // upgrade types in one list leave 1000 and report 200 dropped.
        if (report.unknownTypesDropped > 0) {
            platform::Log::Warning(
                "The save lists more than {0} upgrade or currency types this game does not "
                "know in one list; {1} of them are dropped",
                kMaxUnknownTypesPerList, report.unknownTypesDropped);
        }
        for (const std::string& line : ClampToSupportedRanges(*values))
            platform::Log::Warning("{0}", line);
        return values;
    } catch (const platform::JsonError& error) {
        platform::Log::Error(
            "The save file is damaged ({0}); {1} and the game starts as a new "
            "player",
            error.what(), KeepAside(file, ".corrupt"));
        return nullptr;
    }
}

// Returns half a sentence for the middle of the caller's message, such as "it is kept as
// general.json.corrupt". A failed move is worded to fit the same place, so callers need no branch.
std::string JsonDataManager::KeepAside(const fs::path& file, const char* suffix) {
    const platform::KeptAside kept = platform::KeepAside(file, suffix);
    if (!kept.Ok()) return "it could not be kept aside (" + kept.error + ")";
    return "it is kept as " + kept.path.filename().string();
}

// Adds what is missing and changes nothing already there: with ten catalogue upgrades and eight of
// them in the save, two are appended at level 1. Types the catalogue lacks stay, and the run's
// levelUpgradesData is not filled.
void JsonDataManager::RepairRecord(CoreValues& values) {
    // Records written before the catalogue grew lack its newer entries.
    for (const UpgradeSO& upgrade : UpgradesManager::instance->upgradesData()) {
        if (!UpgradesManager::GetUpgradeEntity(upgrade.upgradeType, values.permanentUpgradesData)) {
            platform::Log::Warning("The save has no level of upgrade [{0}]; it starts at level 1",
                                   ToString(upgrade.upgradeType));
            values.permanentUpgradesData.upgradeEntities.emplace_back(upgrade.upgradeType);
        }
    }
    for (CurrencyType type : kCurrencyTypeTable.Values()) {
        bool found = false;
        for (const CurrencyEntity& currency : values.currencyEntities)
            found |= currency.currencyType == type;
        if (!found) {
            platform::Log::Warning("The save has no amount of currency [{0}]; it starts at 0",
                                   ToString(type));
            values.currencyEntities.emplace_back(type);
        }
    }
}

std::shared_ptr<CoreValues> JsonDataManager::NewPlayerRecord() {
    auto values = std::make_shared<CoreValues>();
    // PrepareUpgradesData writes through GameManager's pointer, so the new record must be there
    // first; otherwise the levels would go into the previous record or through a null pointer.
    GameManager::instance->coreValues = values;
    PrepareUpgradesData();
    for (CurrencyType type : kCurrencyTypeTable.Values())
        values->currencyEntities.emplace_back(type);
    // Both fields default to false in CoreValues, so without these lines a new player would start
    // with both off.
    values->isMusicEnable = true;
    values->isSoundsEnable = true;
    return values;
}

// Replaces the permanent levels of the record GameManager holds now, so a call on a record in play
// puts its upgrades back to level 1. That record must not be null.
void JsonDataManager::PrepareUpgradesData() {
    UpgradesData data;
    for (const UpgradeSO& upgrade : UpgradesManager::instance->upgradesData()) {
        data.upgradeEntities.emplace_back(upgrade.upgradeType);
    }
    GameManager::instance->coreValues->permanentUpgradesData = std::move(data);
}

bool JsonDataManager::SaveAllData() {
    if (!SaveEntity(*GameManager::instance->coreValues, _generalFileName)) return false;
    platform::Log::Info("JSON: All data saved");
    return true;
}

bool JsonDataManager::SaveEntity(const Entity& entity, const std::string& fileName) {
    const fs::path name(fileName);
    // "runs/a.json" fails on its parent path. "." and ".." are their own filename, so the
    // comparison with filename() lets them through and they need tests of their own.
    if (fileName.empty() || name.has_parent_path() || name.filename() != name || fileName == "." ||
        fileName == "..") {
        platform::Log::Error("Not saved: \"{0}\" is not a plain file name", fileName);
        return false;
    }
    const platform::JsonValue json = EntityToJson(entity);
    // EntityToJson answers null for a type it does not know; writing that would replace a good
    // save with the word null.
    if (json.is_null()) {
        platform::Log::Error("Not saved: {0} is not a saved record type", fileName);
        return false;
    }
    const fs::path path = fs::path(_path) / name;
    // Before the write: afterwards the file is there either way.
    std::error_code ignored;
    const bool hadFile = fs::is_regular_file(path, ignored);
    std::string error;
    platform::AtomicWriteStep failedStep = platform::AtomicWriteStep::CreateTemp;
    if (!platform::AtomicFile::Write(path, platform::json::Dump(json), &error, &failedStep)) {
        // By this step the new content is in place, so the message about a kept previous file
        // would be wrong. The result is still false, because the write may not survive a power
        // cut.
        if (failedStep == platform::AtomicWriteStep::SyncFolder) {
            platform::Log::Error("Save written but not yet safe from a power cut: {0}", error);
        } else if (hadFile) {
            platform::Log::Error("Save failed, the previous file is kept: {0}", error);
        } else {
            platform::Log::Error("Save failed, no file has been saved yet: {0}", error);
        }
        return false;
    }
    return true;
}

void JsonDataManager::DeleteAllFiles() {
    const fs::path file = GeneralFilePath();
    std::error_code error;
    // With no file there, or something other than a regular file, nothing is moved. The error_code
    // form of exists answers false when the query fails, so that case moves nothing either.
    if (fs::exists(file, error) && !platform::NonRegularFileKind(file)) {
        // Kept as a backup, so progress lost with the preferences can be recovered.
        const platform::KeptAside kept = platform::KeepAside(file, ".bak");
        if (kept.Ok()) {
            platform::Log::Warning(
                "{0} has no \"{1}\" key, so the save is put aside as {2} and the game starts "
                "as a new player; to restore it, quit, move {2} back to {3} and start again",
                _preferences->FilePath().string(), kFirstRunKey, kept.path.string(),
                _generalFileName);
        } else {
            platform::Log::Error("The save could not be put aside: {0}", kept.error);
        }
    }
    platform::Log::Warning("All files have deleted");
}
