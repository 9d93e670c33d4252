#pragma once
// JsonValue: the JSON tree the game reads and writes. Ordered, so a record's
// keys are written in the order its writer adds them.

#include <nlohmann/json.hpp>

namespace platform {

using JsonValue = nlohmann::ordered_json;

}  // namespace platform
