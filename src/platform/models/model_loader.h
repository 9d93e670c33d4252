#pragma once
// Reading one authored model (the format is described in assets/README.md).
// Every failure throws JsonError with one line naming the file, the field
// path and the problem, e.g. "assets/models/zuva.json: joints[3].parent:
// unknown joint \"bdy\"". Unknown fields are errors, so a misspelt field is
// caught rather than silently defaulted.

#include <string>

#include "platform/io/json_error.h"
#include "platform/io/json_value.h"
#include "platform/models/model_library.h"

namespace platform {

// Checks an already parsed document; sourceName stands for the file in
// errors, name is the model's (the file's stem).
Model ReadModel(const JsonValue& root, const std::string& sourceName, std::string name);

}  // namespace platform
