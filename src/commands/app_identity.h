#pragma once
// The program's names, handed to the engine at start: the engine names no
// program of its own.

#include <string_view>

#include "platform/io/data_folder.h"
#include "platform/io/preferences.h"

// The log's name, so that lines that bypass the log say who wrote them.
constexpr const char* kAppName = "zuva";

// The files kept in the data folder: the save file and the preferences.
constexpr std::string_view kDataFileNames[] = {"general.json", platform::Preferences::kFileName};

// Saves and preferences: $ZUVA_DATA_DIR, else a "zuva" folder in the user's
// data home.
constexpr platform::DataFolderNames kDataFolderNames{kAppName, "ZUVA_DATA_DIR", kDataFileNames};
