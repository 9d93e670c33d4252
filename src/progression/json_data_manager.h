#pragma once
// JsonDataManager: loads the save record from "general.json" in the data
// folder (or makes a new player's record) into GameManager::instance, and
// writes it back when the application goes to the background and when a
// finished run is left.
//
// Nothing is lost: a file that cannot be read is kept beside as
// "general.json.corrupt", a file discarded for a missing "firstRun" key is
// kept as "general.json.bak" (an earlier copy is never replaced: the next is
// ".corrupt.1", ".bak.1", ...), and a failed save keeps the previous file.
// Preferences that could not be read do not discard the save. Something
// other than a regular file in the save's place is left alone. Values out of
// the supported ranges are clamped, repeated entries dropped, each kind with
// a warning line.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/event/event.h"
#include "platform/io/preferences.h"
#include "progression/records/core_values.h"

class JsonDataManager final : public platform::Component {
public:
    static inline JsonDataManager* instance = nullptr;

    static constexpr const char* kFirstRunKey = "firstRun";

    // The preferences store outlives scenes; the scene builder passes it.
    JsonDataManager(const std::filesystem::path& dataFolder,
                    std::shared_ptr<platform::Preferences> preferences);

    void PrepareData();
    void PrepareUpgradesData();
    // False (with an error line) when the file could not be written.
    bool SaveAllData();
    // fileName is a plain file name inside the data folder.
    bool SaveEntity(const Entity& entity, const std::string& fileName);
    void DeleteAllFiles();

    std::filesystem::path GeneralFilePath() const;

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDestroyed() override;

private:
    // Reads general.json; nullptr (after keeping the file aside) when it is damaged.
    std::shared_ptr<CoreValues> LoadGeneralFile();
    // Moves file aside; says where it went (or why not) for the caller's line.
    std::string KeepAside(const std::filesystem::path& file, const char* suffix);
    void RepairRecord(CoreValues& values);
    std::shared_ptr<CoreValues> NewPlayerRecord();

    std::string _path;
    std::string _generalFileName = "general.json";
    std::shared_ptr<platform::Preferences> _preferences;
    platform::Subscription _backgrounded;
    bool _prepared = false;
};
