#pragma once
// Loading authored UI layouts. Every failure throws JsonError with one line
// naming the file, the element path and the problem, e.g.
// "assets/ui/hud.json: GamePart/HpBar/HpText.widgets[0].fontSize: must be
// greater than 0, got 0"; an element whose name is missing or repeated is
// named by its place instead ("GamePart.children[2].name: missing field").
//
// The file (lengths in canvas units of the parent, y down; fractions of the
// parent's rect from its top-left):
//
//   {
//     "elements": [ <element> ],                        optional, built in order
//     "templates": [ <element> ]                        optional, built on demand
//   }
//   <element>:
//   {
//     "name": "HpText",                                 no '/', unique among siblings
//     "anchor": {"x": 0.5, "y": 0},                     or "anchorMin" and "anchorMax"
//     "pivot": {"x": 0.5, "y": 0.5},                    optional, the centre
//     "position": {"x": 0, "y": 140},                   optional, 0
//     "size": {"x": 620, "y": 56},                      added to the anchors' span
//     "active": true,                                   optional, true
//     "raycastTarget": false,                           optional, true
//     "widgets": [ <widget> ],                          optional, one of each kind
//     "children": [ <element> ]                         optional
//   }
//   <widget>, by "kind":
//     {"kind": "text", "text": "0/0", "fontSize": 36, "color": {"r","g","b","a"},
//      "alignment": "MiddleCenter"}                     all optional but the kind
//     {"kind": "image", "sprite": "hp_bar_fill", "color": ..., "fillMethod": "Horizontal",
//      "fillOrigin": "Left", "fillClockwise": true, "preserveAspect": false, "fillAmount": 1}
//     {"kind": "button", "interactable": true}
//     {"kind": "slider", "minValue": 0, "maxValue": 1, "value": 0,
//      "fill": "LevelBarFill"}                          a path or name below the slider
//     {"kind": "canvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true}
//     {"kind": "layout", "axis": "Vertical", "spacing": 0,
//      "padding": {"left","top","right","bottom"}, "childAlignment": "UpperLeft",
//      "controlChildWidth": false, "controlChildHeight": false}
//
// Enumerations are written as names (UiAlignment, UiFillMethod, UiFillOrigin,
// UiAxis spelt as in code). Unknown fields are errors, so a misspelt field is
// caught rather than silently defaulted.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/io/json_value.h"
#include "platform/io/number_range.h"
#include "platform/ui/ui_layout.h"

namespace platform {

// Ten thousand reference pixels is five screens tall: room for anything
// parked off screen, while a typo of a few zeros is caught.
inline constexpr float kMaxUiLength = 10000.0f;
inline constexpr auto kUiLength = InRange(-kMaxUiLength, kMaxUiLength);
inline constexpr auto kUiFraction = InRange(0.0f, 1.0f);
// A glyph taller than half the reference screen is a mistake.
inline constexpr auto kUiFontSize = Positive().AtMost(1000.0f);
// A slider shows a fraction or a small count.
inline constexpr float kMaxUiSliderValue = 1e6f;
// A screen holds a few dozen elements; rows and tabs come from templates.
inline constexpr std::size_t kMaxUiChildren = 256;
inline constexpr std::size_t kMaxUiTemplates = 64;

// Reads and checks path; errors name the file as path.string(). The
// layout's name is the file's stem.
std::shared_ptr<const UiLayout> LoadUiLayout(const std::filesystem::path& path);

// Checks an already parsed document; sourceName stands for the file in errors.
std::shared_ptr<const UiLayout> ReadUiLayout(const JsonValue& root, const std::string& sourceName,
                                             std::string name);

// Every *.json file of folder, in name order (other files and subfolders
// are left alone). A missing folder is an error naming it.
UiLayouts LoadUiLayouts(const std::filesystem::path& folder);

}  // namespace platform
