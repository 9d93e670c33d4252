#pragma once
// JsonValue: the JSON tree the game reads and writes. Ordered, so a record's
// keys are written in the order its writer adds them.

#include <type_traits>

#include <nlohmann/json.hpp>

namespace platform {

using JsonValue = nlohmann::ordered_json;

// Enumerations are stored as their integer values.
template <class E>
concept EnumType = std::is_enum_v<E>;

}  // namespace platform
