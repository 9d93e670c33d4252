#pragma once
// CharacterAnimationController: turns logical animation states into commands
// for the unit model's state machine. Each row of the authored table maps a
// state to a trigger parameter and a number of variants; asking for a state
// picks a variant (the integer "<trigger>Type"), then fires the trigger.
//
// Ownership: `animator` is an authored reference to the model's Animator,
// which this component does not own; without one every call does nothing.
// Calls never allocate for trigger names up to kMaxInlineTriggerName chars.

#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "units/props/animation_data.h"

namespace platform {
class Animator;
}

class CharacterAnimationController final : public platform::Component {
public:
    static constexpr std::size_t kMaxInlineTriggerName = 56;

    std::vector<AnimationData> movingAnimationData;
    platform::Ref<platform::Animator> animator;
    // From walking speed to walking animation speed.
    float movingAnimationModifier = 0.0f;

    // Switches to a state with a random variant in [1, animationVariants).
    void ChangeAnimation(AnimationType animationType);
    // Switches to a state with the given variant number.
    void ChangeAnimation(AnimationType animationType, int type);
    // "MovingModifier" = movingAnimationModifier × movingSpeed.
    void SetupMovingAnimModifier(float movingSpeed);

    // The first row for the state, or nullptr after the warning
    // "There is no animation data with [{0}] animation type".
    const AnimationData* GetAnimationData(AnimationType animationType) const;

private:
    void Apply(const AnimationData& data, bool setVariant, int variant);
};
