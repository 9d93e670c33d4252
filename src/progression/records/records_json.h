#pragma once
// The saved records as JSON: keys are the field names in declaration order,
// enums are integers, floats and doubles read back bit-exact. Reading starts
// from the record's defaults, fills in the keys it finds and ignores the rest;
// a value of the wrong type throws platform::JsonError naming the field.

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

// The save file's text and back. Parsing throws platform::JsonError; fileName
// only names the source in the message.
CoreValues ParseCoreValues(std::string_view text, const std::string& fileName);
std::string SerializeCoreValues(const CoreValues& values);
