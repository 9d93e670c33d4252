#pragma once
// The saved records as JSON: keys are the field names in declaration order,
// enums are integers, floats and doubles read back bit-exact. Reading starts
// from the record's defaults, fills in the keys it finds and ignores the rest;
// a value of the wrong type throws platform::JsonError naming the field.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/io/json_reader.h"
#include "platform/io/json_value.h"
#include "progression/records/core_values.h"

platform::JsonValue ToJson(const UpgradesData& data);
platform::JsonValue ToJson(const CoreValues& values);
// Any saved record; null for a type this file does not know.
platform::JsonValue EntityToJson(const Entity& entity);

UpgradesData ReadUpgradesData(const platform::JsonReader& reader);
CoreValues ReadCoreValues(const platform::JsonReader& reader);

// Types no catalogue of this build has are kept for a newer build, up to
// this many per list; far more than any build will add.
constexpr std::size_t kMaxUnknownTypesPerList = 1000;

// What reading a save dropped: entries repeating an upgradeType in one list,
// or a currencyType, after the first (the game only ever reads the first),
// and unknown types past kMaxUnknownTypesPerList in a list.
struct SaveReadReport {
    std::size_t duplicateUpgrades = 0;
    std::size_t duplicateCurrencies = 0;
    std::size_t unknownTypesDropped = 0;
};

// The save file's text and back. Parsing throws platform::JsonError; fileName
// only names the source in the message. Repeated entries are dropped while
// the text is parsed, so a file of a million copies costs no more memory
// than its text; report, when given, says how many.
CoreValues ParseCoreValues(std::string_view text, const std::string& fileName,
                           SaveReadReport* report = nullptr);
std::string SerializeCoreValues(const CoreValues& values);
