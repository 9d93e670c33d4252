/*
 * Plays a logical state by finding its row in the authored table and sending the row's parameters
 * to the animator. Both ChangeAnimation overloads look the row up through GetAnimationData and
 * meet in Apply; they differ only in where the variant number comes from. A state without a row
 * logs a warning and leaves the current animation running.
 */
#include "units/character_animation_controller.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/random/random.h"

const AnimationData* CharacterAnimationController::GetAnimationData(
    AnimationType animationType) const {
    for (const AnimationData& data : movingAnimationData) {
        if (data.animationType == animationType) return &data;
    }
    platform::Log::Warning("There is no animation data with [{0}] animation type",
                           ToString(animationType));
    return nullptr;
}

void CharacterAnimationController::ChangeAnimation(AnimationType animationType) {
    const AnimationData* data = GetAnimationData(animationType);
    if (!data) return;
    if (data->animationVariants > 0) {
        Apply(*data, true, platform::Random::Range(1, data->animationVariants));
    } else {
        // A row without variants fires its trigger alone; the variant integer is not written.
        Apply(*data, false, 0);
    }
}

void CharacterAnimationController::ChangeAnimation(AnimationType animationType, int type) {
    const AnimationData* data = GetAnimationData(animationType);
    if (!data) return;
    // The caller's number is passed on as it is, without a check against animationVariants.
    Apply(*data, true, type);
}

void CharacterAnimationController::SetupMovingAnimModifier(float movingSpeed) {
    if (animator) animator->SetFloat("MovingModifier", movingAnimationModifier * movingSpeed);
}

void CharacterAnimationController::Apply(const AnimationData& data, bool setVariant, int variant) {
    platform::Animator* target = animator.Get();
    if (!target) return;
    if (setVariant) {
        // Attacks switch state every period: build "<trigger>Type" on the
        // stack so a steady fight allocates nothing.
        constexpr std::string_view kSuffix = "Type";
        const std::string& trigger = data.animationTrigger;
        if (trigger.size() <= kMaxInlineTriggerName) {
            char name[kMaxInlineTriggerName + kSuffix.size()] = {};
            std::copy(trigger.begin(), trigger.end(), name);
            std::copy(kSuffix.begin(), kSuffix.end(), name + trigger.size());
            // The view carries its own length, so no terminator is needed: a 56-character trigger
            // plus the suffix fills all 60 bytes.
            target->SetInteger(std::string_view(name, trigger.size() + kSuffix.size()), variant);
        } else {
            target->SetInteger(trigger + std::string(kSuffix), variant);
        }
    }
    // The trigger fires last, so the state machine already has the new variant when it takes the
    // transition.
    target->SetTrigger(data.animationTrigger);
}
