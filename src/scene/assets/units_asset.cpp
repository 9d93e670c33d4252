/*
 * Reads the units file into one hero and a list of monsters, through helpers for the parts both
 * share. The hero gets range fighting properties and each monster gets melee ones. Every entry
 * also loads the state machine file it names, so one call can read several files and an error may
 * come from any of them. Once the monsters are read, a last pass makes sure that no type was left
 * out.
 */
#include "scene/assets/units_asset.h"

#include <fmt/format.h>

#include "effects/object_type.h"
#include "platform/animation/animator_controller_loader.h"
#include "platform/io/json_parse.h"
#include "scene/assets/asset_ranges.h"
#include "units/props/melee_fighting_props.h"
#include "units/props/range_fighting_props.h"

namespace {

using platform::JsonReader;
using platform::NonNegative;
using platform::Positive;

// The hero throws bolts only.
constexpr auto kHeroProjectileTable = kObjectTypeTable.Only<ObjectType::ZuvaBolt>();

// Takes the base type by reference, so the hero's and the monsters' property objects can both be
// filled here. It reads only the shared fields: the callers add the fighting properties and the
// monster-only fields. Zero is accepted for damage, hp and the speeds.
void ReadUnitProps(const JsonReader& r, UnitPropsSO& p) {
    r.Required("attackType", p.attackType, kAttackTypeTable);
    r.Required("damage", p.damage, NonNegative());
    r.Required("hp", p.hp, NonNegative());
    r.Required("canRegenerateHp", p.canRegenerateHp);
    r.Required("hasDamageEffect", p.hasDamageEffect);
    r.Required("singleAttackType", p.singleAttackType);
    r.Required("movingSpeed", p.movingSpeed, NonNegative());
    r.Required("movingAcceleration", p.movingAcceleration, NonNegative());
    r.Required("movementStopThreshold", p.movementStopThreshold, kWorldDistance);
    r.Required("facingTargetSmoothness", p.facingTargetSmoothness, NonNegative());
    r.Required("projectileLookAtSmoothness", p.projectileLookAtSmoothness, NonNegative());
    r.Required("attackRange", p.attackRange, kWorldDistance);
    r.Required("stopAttackingRange", p.stopAttackingRange, kWorldDistance);
    r.Required("modelRadius", p.modelRadius, kWorldDistance);
    r.Required("chestHeightOffset", p.chestHeightOffset, kWorldDistance);
    r.Required("criticalAttackModifier", p.criticalAttackModifier, NonNegative());
    r.Required("hasCriticalAttack", p.hasCriticalAttack);
}

// Rows stay in the file's order and a repeated type is not refused. Because the first row of a
// state wins, sorting or regrouping them could change which row is used.
std::vector<AnimationData> ReadAnimationTable(const JsonReader& r) {
    std::vector<AnimationData> rows;
    // The first row of a state wins, so a table needs one row per state;
    // a few spare rows are tolerated.
    r.RequiredArray("animationData", {.max = 32}, [&rows](const JsonReader& e) {
        AnimationData row;
        e.Required("animationType", row.animationType, kAnimationTypeTable);
        e.Required("animationTrigger", row.animationTrigger);
        // Variants are numbered states of the state machine (Attack1, Attack2).
        e.Required("animationVariants", row.animationVariants, NonNegative().AtMost(100));
        rows.push_back(row);
    });
    return rows;
}

// Without withScale the scale key is not read and body.scale stays at its default of 1.
UnitBody ReadBody(const JsonReader& r, bool withScale) {
    UnitBody body;
    if (withScale) r.Required("scale", body.scale, kScale);
    r.Required("bodyRadius", body.bodyRadius, kWorldSize);
    r.Required("bodyHeight", body.bodyHeight, kWorldSize);
    return body;
}

// Loads the state machine each time it is called, once per hero or monster entry, even when two
// entries name the same file.
std::shared_ptr<const platform::AnimatorControllerData> ReadAnimator(
    const JsonReader& r, const std::filesystem::path& folder) {
    std::string file;
    r.Required("animator", file);
    const std::filesystem::path relative(file);
    // Joining a folder with an absolute path drops the folder, so such paths are refused before
    // the join. The second test looks at the text and not at path parts: "../a.json" fails, and so
    // does a plain name such as "a..b.json".
    if (relative.is_absolute() || file.find("..") != std::string::npos) {
        r.Fail("animator", "must be a path inside the asset folder");
    }
    return platform::LoadAnimatorController(folder / relative);
}

}  // namespace

UnitAssets LoadUnitAssets(const std::filesystem::path& assetFolder) {
    const std::filesystem::path file = assetFolder / "units.json";
    const platform::JsonValue root = platform::json::LoadFile(file);
    const JsonReader reader(root, file.string());
    UnitAssets assets;

    reader.RequiredObject("hero", [&](const JsonReader& r) {
        auto props = std::make_shared<ZuvaPropsSO>();
        r.RequiredObject("unitProps", [&](const JsonReader& p) { ReadUnitProps(p, *props); });
        auto fighting = std::make_shared<RangeFightingProps>();
        r.RequiredObject("fightingProps", [&](const JsonReader& f) {
            f.Required("baseSingleAttackAnimLength", fighting->baseSingleAttackAnimLength,
                       Positive());
            f.Required("projectileThrowDelay", fighting->projectileThrowDelay, kFraction);
            f.Required("projectileSpeed", fighting->projectileSpeed, Positive());
            f.Required("projectileType", fighting->projectileType, kHeroProjectileTable);
        });
        props->fightingProps = fighting;
        // The properties are filled through the local pointer first. From here on the asset
        // exposes them as const, so later changes belong above this line.
        assets.hero.unitProps = props;
        assets.hero.animationData = ReadAnimationTable(r);
        assets.hero.animator = ReadAnimator(r, assetFolder);
        r.Required("movingAnimationModifier", assets.hero.movingAnimationModifier, NonNegative());
        assets.hero.body = ReadBody(r, false);
    });

    // One entry per monster type (checked below).
    const platform::ArrayLength monsters{.max = kMonsterTypeTable.Values().size()};
    reader.RequiredArray("monsters", monsters, [&](const JsonReader& r) {
        MonsterAsset monster;
        r.Required("monsterType", monster.monsterType, kMonsterTypeTable);
        // Runs before the rest of the entry is read, so a repeated type is reported before its
        // properties are parsed or its animator is loaded.
        for (const MonsterAsset& earlier : assets.monsters) {
            if (earlier.monsterType == monster.monsterType) {
                r.Fail("monsterType",
                       fmt::format("a second entry for {}", ToString(monster.monsterType)));
            }
        }
        // Made inside the callback, so each monster owns separate property objects and none are
        // shared between entries.
        auto props = std::make_shared<MonsterUnitProps>();
        r.RequiredObject("unitProps", [&](const JsonReader& p) {
            // The shared fields and the monster-only ones below sit side by side in the same
            // "unitProps" object.
            ReadUnitProps(p, *props);
            p.Required("canHideHp", props->canHideHp);
            p.Required("damageTakenAnimLength", props->damageTakenAnimLength, NonNegative());
            p.Required("levelExpModifier", props->levelExpModifier, NonNegative());
            p.Required("levelDamageModifier", props->levelDamageModifier, NonNegative());
            p.Required("levelHpModifier", props->levelHpModifier, NonNegative());
        });
        auto fighting = std::make_shared<MeleeFightingProps>();
        r.RequiredObject("fightingProps", [&](const JsonReader& f) {
            f.Required("baseSingleAttackAnimLength", fighting->baseSingleAttackAnimLength,
                       Positive());
            f.Required("impactPointInAnimation", fighting->impactPointInAnimation, kFraction);
        });
        props->fightingProps = fighting;
        monster.unitProps = props;
        monster.animationData = ReadAnimationTable(r);
        monster.animator = ReadAnimator(r, assetFolder);
        r.Required("movingAnimationModifier", monster.movingAnimationModifier, NonNegative());
        // Monsters must state a scale; the hero's entry is read without one.
        monster.body = ReadBody(r, true);
        // The entry is moved into the list, so monster must not be used after this.
        assets.monsters.push_back(std::move(monster));
    });
    // With repeats refused above, passing this loop means exactly one entry for each type in the
    // table. The list follows the file's order and not the enum's, so look a monster up by
    // monsterType and not by index. A type added to the table makes the load fail until units.json
    // describes it.
    for (MonsterType type : kMonsterTypeTable.Values()) {
        bool found = false;
        for (const MonsterAsset& m : assets.monsters) found |= m.monsterType == type;
        if (!found) reader.Fail("monsters", fmt::format("no entry for {}", ToString(type)));
    }
    return assets;
}
