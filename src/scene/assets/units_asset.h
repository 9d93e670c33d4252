#pragma once
// assets/units.json: the hero's and every monster kind's properties, their
// attack timing, animation table and state machine, and their body sizes.

#include <filesystem>
#include <memory>
#include <vector>

#include "game/monster_type.h"
#include "platform/animation/animator_controller_data.h"
#include "platform/io/json_reader.h"
#include "units/props/animation_data.h"
#include "units/props/monster_unit_props.h"
#include "units/props/zuva_props_so.h"

struct UnitBody {
    float scale = 1.0f;
    float bodyRadius = 0.5f;
    float bodyHeight = 2.0f;
};

struct HeroAsset {
    std::shared_ptr<const ZuvaPropsSO> unitProps;
    std::vector<AnimationData> animationData;
    std::shared_ptr<const platform::AnimatorControllerData> animator;
    float movingAnimationModifier = 0.0f;
    UnitBody body;
};

struct MonsterAsset {
    MonsterType monsterType = MonsterType::Simple;
    std::shared_ptr<const MonsterUnitProps> unitProps;
    std::vector<AnimationData> animationData;
    std::shared_ptr<const platform::AnimatorControllerData> animator;
    float movingAnimationModifier = 0.0f;
    UnitBody body;
};

struct UnitAssets {
    HeroAsset hero;
    std::vector<MonsterAsset> monsters;  // one per monster type
};

// Reads and checks the file and the state machines it names (relative to
// the asset folder); throws platform::JsonError naming file, field and problem.
UnitAssets LoadUnitAssets(const std::filesystem::path& assetFolder);
