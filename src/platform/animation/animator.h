#pragma once
// Animator: plays one authored state machine on one object. The game only
// sets parameters (and now and then jumps to a state); the renderer reads the
// current state, its clip time and the blend out of the previous state.
//
// Sections: parameters · states · renderer view · frame · pose.
//
// Each frame (OnFrame, phase 5) the current state's clip advances by
// Time::deltaTime() × speed × the state's speed (× its speed parameter), the
// events it passed are raised, then the transitions are checked: any-state
// transitions first, then the current state's, each list in authored order;
// the first whose exit time has come and whose conditions all hold is taken,
// at most one per frame. Taking it consumes the triggers in its conditions,
// switches the logical state at once (the new clip starts at 0 and its events
// at 0 fire), and records the blend duration for the renderer. A
// non-looping clip holds at its end. While the frame time is 0 (time scale
// 0, or speed 0) nothing happens at all: no time, no events, no transitions.
//
// Events: animationEvent is raised with the event's name when the clip
// passes its point, once per pass (a loop passes each point once per loop,
// also when one frame jumps over several; at most kMaxPassesPerFrame loops
// are reported in one frame). An event at 0 fires when the state is entered;
// for the state an animator starts in, on its first frame. A listener may
// set parameters, Play, or destroy the object: the rest of that frame's
// events and transitions are then skipped.
//
// Pose: the curves of the states' clips are bound to this object and its
// descendants on the animator's first frame (a missing object or component
// warns once and that curve is left out). After the frame's advance and
// transitions, the current state's curves are sampled at its clip time and
// written; during a transition's blend each value moves linearly from the
// state left (sampled at its own, still advancing time; or, where it did
// not key the value or was itself still blending in, the value at the
// switch) to the new state's. Values a state does not key are left alone.
// Like the rest, writing waits while the frame time is 0, except that a
// state just entered (or the first frame) writes its pose at once.
//
// Ownership: the controller data is shared (many animators, one controller)
// and never changed. Unknown parameter or state names, and a value of the
// wrong type, log one warning per name and animator and do nothing; getters
// then return 0 / false. Per-frame work does no allocation; for parameters
// set every frame, look the index up once with ParameterIndex.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller_data.h"
#include "platform/animation/animator_pose.h"
#include "platform/core/component.h"
#include "platform/event/event.h"

namespace platform {

// What the renderer needs to blend out of the state left last.
struct AnimatorBlend {
    int fromState = AnimatorControllerData::kNotFound;  // the state left last
    double fromNormalizedTime = 0.0;                    // its time, still advancing while blending
    float duration = 0.0f;                              // seconds; 0 = a cut
    float elapsed = 0.0f;                               // seconds of animator time since the switch
};

class Animator final : public Component {
public:
    static constexpr int kNoParameter = -1;
    static constexpr int kMaxPassesPerFrame = 8;

    // controller may not be null.
    explicit Animator(std::shared_ptr<const AnimatorControllerData> controller);

    const AnimatorControllerData& controller() const { return *_controller; }

    // --- parameters ---
    // Index for the name, or kNoParameter (with the warning) when unknown.
    // The index-taking calls below do nothing for kNoParameter.
    int ParameterIndex(std::string_view name) const;

    void SetTrigger(std::string_view name) { SetTrigger(ParameterIndex(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(ParameterIndex(name)); }
    void SetInteger(std::string_view name, std::int32_t value) {
        SetInteger(ParameterIndex(name), value);
    }
    void SetFloat(std::string_view name, float value) { SetFloat(ParameterIndex(name), value); }
    void SetBool(std::string_view name, bool value) { SetBool(ParameterIndex(name), value); }
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(ParameterIndex(name)); }
    std::int32_t GetInteger(std::string_view name) const {
        return GetInteger(ParameterIndex(name));
    }
    float GetFloat(std::string_view name) const { return GetFloat(ParameterIndex(name)); }
    bool GetBool(std::string_view name) const { return GetBool(ParameterIndex(name)); }

    void SetTrigger(int index);
    void ResetTrigger(int index);
    void SetInteger(int index, std::int32_t value);
    void SetFloat(int index, float value);
    void SetBool(int index, bool value);
    bool IsTriggerSet(int index) const;
    std::int32_t GetInteger(int index) const;
    float GetFloat(int index) const;
    bool GetBool(int index) const;

    // --- states ---
    // Jumps to the state (restarting it if current) without a blend; its
    // events at 0 fire before Play returns. An unknown name warns.
    void Play(std::string_view stateName);
    // Back to the default state with every parameter at its default, as on
    // creation (for an object reused from a pool).
    void Reset();

    int currentState() const { return _state; }
    const std::string& CurrentStateName() const { return CurrentStateData().name; }
    const std::string& CurrentClip() const { return CurrentStateData().clip; }
    bool IsInState(std::string_view name) const { return CurrentStateData().name == name; }
    // Counts up across loops (2.25: a quarter into the third pass); a
    // non-looping state stops at 1.
    double NormalizedTime() const { return _normalizedTime; }
    // Seconds into the current clip, for posing.
    float ClipTime() const;

    // --- renderer view ---
    const AnimatorBlend& blend() const { return _blend; }
    bool IsBlending() const { return _blend.elapsed < _blend.duration; }

    // Multiplies every state's speed; negative counts as 0.
    float speed = 1.0f;
    Event<const std::string&> animationEvent;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    struct ParameterValue {
        std::int32_t intValue = 0;
        float floatValue = 0.0f;
        bool boolValue = false;  // bools and triggers
    };

    const AnimatorStateData& CurrentStateData() const {
        return _controller->states[static_cast<std::size_t>(_state)];
    }
    void Advance(float seconds);
    // Normalized time per second of the state at animator speed 1.
    double Rate(const AnimatorStateData& state) const;
    // Each returns false once the frame must stop: the animator was
    // destroyed or a listener changed the state.
    bool EnterState(int state);
    bool RaiseEntryEvents();
    bool RaiseEventsBetween(double after, double upTo);
    void CheckTransitions();
    bool Passes(const AnimatorTransitionData& transition) const;
    bool Holds(const AnimatorConditionData& condition) const;
    void Take(const AnimatorTransitionData& transition);
    void StartBlend(float duration);
    void ApplyPose();

    // Null when index is kNoParameter or the parameter is not of type.
    const ParameterValue* Value(int index, AnimatorParameterType type) const;
    // For setters only: it also marks the transitions for checking.
    ParameterValue* Value(int index, AnimatorParameterType type);
    void WarnOnce(std::vector<std::string>& warned, std::string_view name,
                  std::string_view problem) const;

    std::shared_ptr<const AnimatorControllerData> _controller;
    std::vector<ParameterValue> _values;  // one per controller parameter
    int _state = 0;
    double _normalizedTime = 0.0;
    // Bumped on every state entry, so event dispatch notices a listener's Play.
    std::uint64_t _entries = 0;
    bool _entryEventsPending = true;
    AnimatorBlend _blend;
    AnimatorPose _pose;
    // The blend starts from the pose of the state left, unless that state was
    // itself still blending in: then from the values at the switch.
    bool _blendFromSampled = true;
    // A state was entered (or the pose bound) since the pose was last written.
    bool _posePending = true;
    // Transitions depend on parameters, the state and, for those with an
    // exit time, the clip's time: after a check that took none, nothing can
    // pass until one of the first two changes, unless the state has timed
    // transitions (its own or any state's).
    std::vector<bool> _timedStates;
    bool _settled = false;
    mutable std::vector<std::string> _warnedParameters;
    mutable std::vector<std::string> _warnedStates;
};

}  // namespace platform
