#pragma once
// The state line of `zuva run`: what a script sees of the game, as one JSON
// object with a fixed key order. Keys (see the README): screens, currLevel,
// isLevel, levelTimer, hp, initialHp, exp, gold, goldEarnedOnLvl, maxLevel,
// aliveMonsters, lyingCoins, timeScale, texts, rows, chapter, section, badge.
//
// Read from the current scene and the managers' instances; a manager that
// is missing reads as null.

#include <string_view>

#include "platform/core/scene.h"
#include "platform/io/json_value.h"

// The whole line, or, with `only` set, just that top-level key (a check of
// "gold" need not walk every text of the screen each frame). An unknown key
// gives an empty object.
platform::JsonValue BuildScriptState(platform::Scene& scene, std::string_view only = {});

// Whether the root element of a screen ("menu", "game", ...) is shown.
bool IsScreenShown(platform::Scene& scene, std::string_view screen);
