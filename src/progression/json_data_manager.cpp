#include "progression/json_data_manager.h"

#include <system_error>

#include "game/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/io/atomic_file.h"
#include "platform/io/json_write.h"
#include "platform/io/read_whole_file.h"
#include "platform/log/log.h"
#include "progression/records/records_json.h"
#include "progression/upgrades_manager.h"

namespace fs = std::filesystem;

JsonDataManager::JsonDataManager(const fs::path& dataFolder,
                                 std::shared_ptr<platform::Preferences> preferences)
    : _path(dataFolder.string()), _preferences(std::move(preferences)) {}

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
    _prepared = true;
    PrepareData();
}

void JsonDataManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

fs::path JsonDataManager::GeneralFilePath() const { return fs::path(_path) / _generalFileName; }

void JsonDataManager::PrepareData() {
    if (!_preferences->HasKey(kFirstRunKey)) {
        _preferences->SetInt(kFirstRunKey, 1);
        DeleteAllFiles();
    }
    std::shared_ptr<CoreValues> loaded;
    std::error_code ignored;
    if (fs::exists(GeneralFilePath(), ignored)) loaded = LoadGeneralFile();
    if (loaded) {
        RepairRecord(*loaded);
        GameManager::instance->coreValues = std::move(loaded);
    } else {
        GameManager::instance->coreValues = NewPlayerRecord();
    }
    platform::Log::Warning("Full data loaded");
}

std::shared_ptr<CoreValues> JsonDataManager::LoadGeneralFile() {
    const fs::path file = GeneralFilePath();
    const std::optional<std::string> text = platform::ReadWholeFile(file);
    if (!text) {
        platform::Log::Error("Could not read {0}; starting as a new player", file.string());
        KeepAside(file, ".corrupt");
        return nullptr;
    }
    try {
        return std::make_shared<CoreValues>(ParseCoreValues(*text, _generalFileName));
    } catch (const platform::JsonError& error) {
        platform::Log::Error(
            "The save file is damaged ({0}); it is kept as {1}.corrupt and the game starts as a "
            "new player",
            error.what(), _generalFileName);
        KeepAside(file, ".corrupt");
        return nullptr;
    }
}

void JsonDataManager::KeepAside(const fs::path& file, const char* suffix) {
    fs::path aside = file;
    aside += suffix;
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        platform::Log::Error("Could not move {0} to {1}: {2}", file.string(), aside.string(),
                             error.message());
    }
}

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
    GameManager::instance->coreValues = values;
    PrepareUpgradesData();
    for (CurrencyType type : kCurrencyTypeTable.Values())
        values->currencyEntities.emplace_back(type);
    values->isMusicEnable = true;
    values->isSoundsEnable = true;
    return values;
}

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
    if (fileName.empty() || name.has_parent_path() || name.filename() != name || fileName == "." ||
        fileName == "..") {
        platform::Log::Error("Not saved: \"{0}\" is not a plain file name", fileName);
        return false;
    }
    const platform::JsonValue json = EntityToJson(entity);
    if (json.is_null()) {
        platform::Log::Error("Not saved: {0} is not a saved record type", fileName);
        return false;
    }
    std::string error;
    if (!platform::AtomicFile::Write(fs::path(_path) / name, platform::json::Dump(json), &error)) {
        platform::Log::Error("Save failed, the previous file is kept: {0}", error);
        return false;
    }
    return true;
}

void JsonDataManager::DeleteAllFiles() {
    const fs::path file = GeneralFilePath();
    std::error_code error;
    if (fs::exists(file, error)) {
        // Kept as a backup, so progress lost with the preferences can be recovered.
        KeepAside(file, ".bak");
    }
    platform::Log::Warning("All files have deleted");
}
