#pragma once
// AnimatorPose: the properties an animator's clips move, bound to objects
// once, and the writing of sampled values. Owned by one Animator.
//
// A target is one property of one object (several states' curves on the same
// property share it). Targets are held through Ref, so a destroyed target is
// skipped, not written; binding is not redone when the tree changes later.

#include <string>
#include <vector>

#include "platform/animation/animator_controller_data.h"
#include "platform/core/ref.h"

namespace platform {

class GameObject;
class UiCanvasGroup;
class UiElement;

class AnimatorPose {
public:
    // Where a blend starts: the state left last at its own clip time, or,
    // when sampled is false (that state was itself still blending in), the
    // values the targets held at the switch.
    struct BlendSource {
        int state = 0;
        float clipTime = 0.0f;
        bool sampled = true;
        float weight = 0.0f;  // 0: all source, 1: all current state
    };

    // Resolves every curve of every state below root; the only call that
    // allocates. A curve whose object or component is missing is left out,
    // with one warning naming the animator, the state and the curve.
    void Bind(GameObject& root, const AnimatorControllerData& controller);
    bool empty() const { return _targets.empty(); }

    // Reads every target's current value, for a blend that starts now.
    void Snapshot();
    // Writes the targets the state's curves key, at clipTime seconds; while
    // blending, from the source. Targets the state does not key keep their value.
    void Apply(const AnimatorControllerData& controller, int state, float clipTime,
               const BlendSource* from);

private:
    struct Target {
        AnimatedProperty property = AnimatedProperty::AnchoredPositionX;
        Ref<UiElement> element;
        Ref<UiCanvasGroup> group;
        Ref<GameObject> object;
        float snapshot = 0.0f;
    };

    static bool Alive(const Target& target);
    static float Read(const Target& target);
    static void Write(const Target& target, float value);

    std::vector<Target> _targets;
    // _curves[state * targets + target]: that state's curve index for the
    // target, or kUnkeyed.
    static constexpr int kUnkeyed = -1;
    std::vector<int> _curves;
};

}  // namespace platform
