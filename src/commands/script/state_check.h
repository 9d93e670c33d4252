#pragma once
// Checks of the state line: `expect KEY OP VALUE` and `until KEY OP VALUE`.

#include <string>

#include "commands/script/script.h"
#include "platform/io/json_value.h"

struct CheckResult {
    bool holds = false;
    // Set when the check cannot be made (no such key, a text compared with
    // <, a bare word where a number is held); then holds is false.
    std::string error;
    // The error is a key or entry not there (yet): a text or row may appear later.
    bool missing = false;
    // The value found, as JSON text, for messages.
    std::string seen;
};

// Compares the value at check.key in state with check.value. A number takes
// every comparison; a text, true, false and null only == and !=. A bare
// word is read as the type of the value held ("12" against a text is the
// text "12"); a quoted word is always a text.
CheckResult CheckState(const platform::JsonValue& state, const StateCheck& check);

// The top-level key of a dotted path ("texts" of "texts.HpText").
std::string TopKey(const std::string& key);
