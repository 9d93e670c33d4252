/*
 * Turns the curves of a controller's states into writes on scene objects. Bind walks the states
 * once, merges curves that move the same property of the same object into one target, and fills a
 * table of states by targets, so that Apply has only to look up, sample and write. Snapshot stores
 * the targets' present values for Apply to blend from. Apply must be given the controller that was
 * bound, since the table's rows and curve indices follow its order.
 */
#include "platform/animation/animator_pose.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

// Properties kept on a UiElement rather than on the transform. Bind and Alive choose the reference
// by this test, so a property added here also needs its own case in Read and Write, which would
// otherwise fall through to the transform.
bool IsUiLayout(AnimatedProperty property) {
    return property == AnimatedProperty::AnchoredPositionX ||
           property == AnimatedProperty::AnchoredPositionY ||
           property == AnimatedProperty::SizeDeltaX || property == AnimatedProperty::SizeDeltaY;
}

// The component of a vector a transform property names.
float& Axis(Vec3& v, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPositionX:
        case AnimatedProperty::LocalScaleX: return v.x;
        case AnimatedProperty::LocalPositionY:
        case AnimatedProperty::LocalScaleY: return v.y;
        // The z of either vector. Any property not listed above ends here too, so Read and Write
        // deal with the UI and alpha properties before they call this.
        default: return v.z;
    }
}

bool IsPosition(AnimatedProperty property) {
    return property == AnimatedProperty::LocalPositionX ||
           property == AnimatedProperty::LocalPositionY ||
           property == AnimatedProperty::LocalPositionZ;
}

}  // namespace

void AnimatorPose::Bind(GameObject& root, const AnimatorControllerData& controller) {
    // Both are rebuilt from nothing, so a second Bind replaces the targets of the first and drops
    // their snapshots.
    _targets.clear();
    _curves.clear();
    // The table's width is the final number of targets, known only after the last curve, so the
    // matches are gathered here and placed at the end.
    struct Keyed {
        std::size_t state = 0;
        int curve = 0;
        std::size_t target = 0;
    };
    std::vector<Keyed> keyed;
    std::vector<GameObject*> owners;  // the object of each target
    std::vector<std::string> warned;
    for (std::size_t s = 0; s < controller.states.size(); ++s) {
        const AnimatorStateData& state = controller.states[s];
        for (std::size_t c = 0; c < state.curves.size(); ++c) {
            const AnimationCurveData& curve = state.curves[c];
            GameObject* object = curve.path.empty() ? &root : root.FindChild(curve.path);
            Target target;
            target.property = curve.property;
            target.object = object;
            const char* problem = nullptr;
            if (!object) {
                problem = "there is no such object";
            } else if (IsUiLayout(curve.property)) {
                target.element = object->GetComponent<UiElement>();
                if (!target.element) problem = "it has no UI element";
            } else if (curve.property == AnimatedProperty::Alpha) {
                target.group = object->GetComponent<UiCanvasGroup>();
                if (!target.group) problem = "it has no canvas group";
            }
            if (problem) {
                const std::string what = "[" + curve.path + "] " + ToString(curve.property);
                // The text leaves the state out, so the same broken curve in several states warns
                // once, naming the first of them.
                if (std::find(warned.begin(), warned.end(), what) == warned.end()) {
                    warned.push_back(what);
                    Log::Warning("Animator on [{0}] ({1}): state [{2}]: curve {3}: {4}",
                                 root.name(), controller.source, state.name, what, problem);
                }
                continue;
            }
            std::size_t index = 0;
            // Same object and same property means a shared target, which puts the curves of two
            // states in one column for a blend to find. Without a match, index stops at the size
            // and a new target is added.
            while (index < _targets.size() &&
                   (owners[index] != object || _targets[index].property != curve.property))
                ++index;
            if (index == _targets.size()) {
                _targets.push_back(target);
                owners.push_back(object);
            }
            keyed.push_back({s, static_cast<int>(c), index});
        }
    }
    // One row per state and one column per target: with 3 targets, state 2's curve for target 1
    // sits at 2 * 3 + 1 = 7. If one state has two curves for a target, the later one wins.
    _curves.assign(controller.states.size() * _targets.size(), kUnkeyed);
    for (const Keyed& k : keyed) _curves[k.state * _targets.size() + k.target] = k.curve;
}

// Has to run before the new state's first Apply, or the values read would already be the new
// state's.
void AnimatorPose::Snapshot() {
    for (Target& target : _targets) {
        if (Alive(target)) target.snapshot = Read(target);
    }
}

void AnimatorPose::Apply(const AnimatorControllerData& controller, int state, float clipTime,
                         const BlendSource* from) {
    const std::size_t count = _targets.size();
    const AnimatorStateData& current = controller.states[static_cast<std::size_t>(state)];
    const std::size_t row = static_cast<std::size_t>(state) * count;
    for (std::size_t t = 0; t < count; ++t) {
        const int curve = _curves[row + t];
        if (curve == kUnkeyed || !Alive(_targets[t])) continue;
        float value = current.curves[static_cast<std::size_t>(curve)].Sample(clipTime);
        if (from) {
            const int fromCurve = _curves[static_cast<std::size_t>(from->state) * count + t];
            // A source state with no curve for this target has nothing to sample, so the snapshot
            // is used even when sampled is true.
            const float start = from->sampled && fromCurve != kUnkeyed
                                    ? controller.states[static_cast<std::size_t>(from->state)]
                                          .curves[static_cast<std::size_t>(fromCurve)]
                                          .Sample(from->clipTime)
                                    : _targets[t].snapshot;
            // Start 2, value 6 and weight 0.25 give 2 + 4 * 0.25 = 3.
            value = start + (value - start) * from->weight;
        }
        Write(_targets[t], value);
    }
}

// Tests the one reference that Read and Write go through for this property. Both dereference it
// without a check, so this has to come first.
bool AnimatorPose::Alive(const Target& target) {
    if (IsUiLayout(target.property)) return static_cast<bool>(target.element);
    if (target.property == AnimatedProperty::Alpha) return static_cast<bool>(target.group);
    return static_cast<bool>(target.object);
}

float AnimatorPose::Read(const Target& target) {
    switch (target.property) {
        case AnimatedProperty::AnchoredPositionX: return target.element->anchoredPosition.x;
        case AnimatedProperty::AnchoredPositionY: return target.element->anchoredPosition.y;
        case AnimatedProperty::SizeDeltaX: return target.element->sizeDelta.x;
        case AnimatedProperty::SizeDeltaY: return target.element->sizeDelta.y;
        case AnimatedProperty::Alpha: return target.group->alpha();
        default: break;
    }
    const Transform& transform = target.object->transform();
    Vec3 v = IsPosition(target.property) ? transform.LocalPosition() : transform.LocalScale();
    return Axis(v, target.property);
}

void AnimatorPose::Write(const Target& target, float value) {
    switch (target.property) {
        case AnimatedProperty::AnchoredPositionX:
            target.element->anchoredPosition.x = value;
            return;
        case AnimatedProperty::AnchoredPositionY:
            target.element->anchoredPosition.y = value;
            return;
        case AnimatedProperty::SizeDeltaX: target.element->sizeDelta.x = value; return;
        case AnimatedProperty::SizeDeltaY: target.element->sizeDelta.y = value; return;
        case AnimatedProperty::Alpha: target.group->SetAlpha(value); return;
        default: break;
    }
    Transform& transform = target.object->transform();
    if (IsPosition(target.property)) {
        // The whole vector is read and set back so that the other two axes keep their values, and
        // separate targets for x and y of one object do not undo each other.
        Vec3 position = transform.LocalPosition();
        Axis(position, target.property) = value;
        transform.SetLocalPosition(position);
    } else {
        Vec3 scale = transform.LocalScale();
        Axis(scale, target.property) = value;
        transform.SetLocalScale(scale);
    }
}

}  // namespace platform
