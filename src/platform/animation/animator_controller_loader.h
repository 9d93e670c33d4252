#pragma once
// Loading an authored animation state machine. Every failure throws
// JsonError with one line naming the file, the field path and the problem,
// e.g. "assets/monster.json: transitions[2].conditions[0].parameter: unknown
// parameter \"Atack\""; the game catches it at start-up.
//
// The file (all times in seconds unless said "normalized", 0..1 of the clip):
//
//   {
//     "parameters": [                                  optional
//       {"name": "Attack", "type": "trigger"},          trigger | int | float | bool
//       {"name": "AttackSpeedModifier", "type": "float", "default": 1.0}
//     ],
//     "states": [                                      at least one
//       {"name": "Idle", "clip": "idle", "length": 1.2,
//        "loop": true,                                 optional, false
//        "speed": 1.0,                                 optional, 1, >= 0
//        "speedParameter": "AttackSpeedModifier",      optional float parameter
//        "events": [{"name": "Hit", "normalizedTime": 0.4}],  optional
//        "curves": [                                   optional, the clip's curves
//          {"path": "Body/Arm",                        optional, "": this object
//           "property": "localScale.y",                see kAnimatedPropertyTable
//           "interpolation": "constant",               optional, linear | constant
//           "keys": [{"time": 0, "value": 1},          seconds in [0, length],
//                    {"time": 0.4, "value": 1.2}]}]}   strictly increasing
//     ],
//     "defaultState": "Idle",
//     "anyStateTransitions": [ <transition without "from"> ],  optional
//     "transitions": [                                 optional
//       {"from": "Attack", "to": "Idle",
//        "conditions": [{"parameter": "Attack", "mode": "trigger"}],  optional
//        "exitTime": 0.9,                              optional, normalized, >= 0
//        "blendDuration": 0.1,                         optional, 0
//        "canTransitionToSelf": false}                 optional, true; any-state only
//     ]
//   }
//
// Condition modes: "trigger" (trigger parameters), "true" / "false" (bool),
// "greater" / "less" / "equals" / "notEquals" with a "value" (int or float;
// an int parameter needs an integral value). A transition needs at least one
// condition or an exit time. A curve's path is only checked for empty names
// here: the objects it names are looked up when an animator starts. Unknown fields are errors, so a
// misspelt field is caught rather than silently defaulted.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/animation/animator_controller_data.h"
#include "platform/io/json_error.h"
#include "platform/io/json_value.h"

namespace platform {

// Reads and checks path; errors name the file as path.string().
std::shared_ptr<const AnimatorControllerData> LoadAnimatorController(
    const std::filesystem::path& path);

// Checks an already parsed document; sourceName stands for the file in errors.
std::shared_ptr<const AnimatorControllerData> ReadAnimatorController(const JsonValue& root,
                                                                     const std::string& sourceName);

}  // namespace platform
