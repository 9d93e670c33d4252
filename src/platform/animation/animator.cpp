/*
 * Plays a state machine of animation clips described by shared, read-only controller data. OnFrame
 * scales the time step for Advance, which moves the running blend and the clip time, raises the
 * events passed and then checks the transitions; ApplyPose writes the result to the bound objects.
 * Setters only store values and clear _settled, leaving the move itself to the next transition
 * check. Listeners run in the middle of this and may change state or destroy the object, so the
 * raising methods return false and their callers stop.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/time/time.h"

namespace platform {
namespace {

// Clip times add up frame times in float steps; a point this close counts as
// reached, so an exit time of exactly N frames does not slip a frame.
constexpr double kTimeEpsilon = 1e-6;

// Seconds into a state's clip at a normalized time counted up across loops.
float ClipSeconds(const AnimatorStateData& state, double normalizedTime) {
    // Time 2.25 in a looping state of length 2 is 0.25 of the clip, so 0.5 s; without looping it
    // is held at 1, so 2 s.
    const double inClip =
        state.loop ? normalizedTime - std::floor(normalizedTime) : std::min(normalizedTime, 1.0);
    return static_cast<float>(inClip) * state.length;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorControllerData> controller)
    : _controller(std::move(controller)) {
    assert(_controller && "Animator needs controller data");
    assert(!_controller->states.empty());
    const auto timed = [](const std::vector<AnimatorTransitionData>& transitions) {
        return std::ranges::any_of(transitions, &AnimatorTransitionData::hasExitTime);
    };
    const bool anyStateTimed = timed(_controller->anyStateTransitions);
    // One flag per state, in state order: whether a transition that can leave it, any-state ones
    // included, waits for an exit time. Such a state must be checked again even when no parameter
    // was written.
    for (const AnimatorStateData& state : _controller->states) {
        _timedStates.push_back(anyStateTimed || timed(state.transitions));
    }
    Reset();
}

// --- parameters ---

int Animator::ParameterIndex(std::string_view name) const {
    const int index = _controller->FindParameter(name);
    if (index == AnimatorControllerData::kNotFound) {
        WarnOnce(_warnedParameters, name, "there is no such parameter");
        return kNoParameter;
    }
    return index;
}

// Checks index and type for the setters and getters. A null answer makes them harmless: SetInteger
// on a float parameter writes nothing, and GetInteger on it returns 0.
const Animator::ParameterValue* Animator::Value(int index, AnimatorParameterType type) const {
    if (index == kNoParameter) return nullptr;
    assert(index >= 0 && static_cast<std::size_t>(index) < _values.size() &&
           "index not from ParameterIndex");
    const AnimatorParameterData& parameter =
        _controller->parameters[static_cast<std::size_t>(index)];
    if (parameter.type != type) {
        WarnOnce(_warnedParameters, parameter.name,
                 type == AnimatorParameterType::Trigger ? "it is not a trigger"
                 : type == AnimatorParameterType::Int   ? "it is not an int"
                 : type == AnimatorParameterType::Float ? "it is not a float"
                                                        : "it is not a bool");
        return nullptr;
    }
    return &_values[static_cast<std::size_t>(index)];
}

Animator::ParameterValue* Animator::Value(int index, AnimatorParameterType type) {
    // Only setters ask for a value to write: the transitions must be checked again.
    _settled = false;
    return const_cast<ParameterValue*>(std::as_const(*this).Value(index, type));
}

void Animator::SetTrigger(int index) {
    if (ParameterValue* value = Value(index, AnimatorParameterType::Trigger))
        value->boolValue = true;
}
void Animator::ResetTrigger(int index) {
    if (ParameterValue* value = Value(index, AnimatorParameterType::Trigger))
        value->boolValue = false;
}
void Animator::SetInteger(int index, std::int32_t value) {
    if (ParameterValue* slot = Value(index, AnimatorParameterType::Int)) slot->intValue = value;
}
void Animator::SetFloat(int index, float value) {
    if (ParameterValue* slot = Value(index, AnimatorParameterType::Float)) slot->floatValue = value;
}
void Animator::SetBool(int index, bool value) {
    if (ParameterValue* slot = Value(index, AnimatorParameterType::Bool)) slot->boolValue = value;
}
bool Animator::IsTriggerSet(int index) const {
    const ParameterValue* value = Value(index, AnimatorParameterType::Trigger);
    return value && value->boolValue;
}
std::int32_t Animator::GetInteger(int index) const {
    const ParameterValue* value = Value(index, AnimatorParameterType::Int);
    return value ? value->intValue : 0;
}
float Animator::GetFloat(int index) const {
    const ParameterValue* value = Value(index, AnimatorParameterType::Float);
    return value ? value->floatValue : 0.0f;
}
bool Animator::GetBool(int index) const {
    const ParameterValue* value = Value(index, AnimatorParameterType::Bool);
    return value && value->boolValue;
}

void Animator::WarnOnce(std::vector<std::string>& warned, std::string_view name,
                        std::string_view problem) const {
    if (std::find(warned.begin(), warned.end(), name) != warned.end()) return;
    warned.emplace_back(name);
    Log::Warning("Animator on [{0}] ({1}): [{2}]: {3}", gameObject().name(), _controller->source,
                 name, problem);
}

// --- states ---

void Animator::Play(std::string_view stateName) {
    const int index = _controller->FindState(stateName);
    if (index == AnimatorControllerData::kNotFound) {
        WarnOnce(_warnedStates, stateName, "there is no such state");
        return;
    }
    // StartBlend must come first, as it records the state and time being left and EnterState
    // overwrites both. Playing the current state restarts it from 0.
    StartBlend(0.0f);
    EnterState(index);
}

void Animator::Reset() {
    _values.assign(_controller->parameters.size(), ParameterValue{});
    for (std::size_t i = 0; i < _values.size(); ++i) {
        const AnimatorParameterData& parameter = _controller->parameters[i];
        _values[i].intValue = parameter.defaultInt;
        _values[i].floatValue = parameter.defaultFloat;
        _values[i].boolValue =
            parameter.type == AnimatorParameterType::Bool && parameter.defaultBool;
    }
    _state = _controller->defaultState;
    _normalizedTime = 0.0;
    _settled = false;
    ++_entries;
    // Nobody listens yet while the animator is being made: its first frame raises them.
    _entryEventsPending = true;
    _blend = AnimatorBlend{};
    _blendFromSampled = true;
    _posePending = true;
}

float Animator::ClipTime() const { return ClipSeconds(CurrentStateData(), _normalizedTime); }

// Sets up the whole entry before raising events, so a listener that calls Play or Reset finds
// consistent state. False means a listener destroyed the object or caused another entry.
bool Animator::EnterState(int state) {
    _state = state;
    _normalizedTime = 0.0;
    _settled = false;
    ++_entries;
    _entryEventsPending = false;
    return RaiseEntryEvents();
}

void Animator::StartBlend(float duration) {
    // Read before _blend is overwritten, because the question is about the old blend. If that one
    // was still running, the pose being left was a mix of two states, which no single clip time
    // can reproduce.
    _blendFromSampled = !IsBlending();
    _pose.Snapshot();
    _posePending = true;
    _blend.fromState = _state;
    _blend.fromNormalizedTime = _normalizedTime;
    _blend.duration = duration;
    _blend.elapsed = 0.0f;
}

// --- frame ---

void Animator::OnFrame() {
    const float seconds = Time::deltaTime() * std::max(speed, 0.0f);
    Advance(seconds);
    // A listener of this frame's events may have destroyed the object.
    if (!IsAlive() || _pose.empty()) return;
    if (seconds > 0.0f || _posePending) ApplyPose();
}

// --- pose ---

void Animator::OnFirstFrame() {
    _pose.Bind(gameObject(), *_controller);
    _posePending = true;
}

void Animator::ApplyPose() {
    _posePending = false;
    if (!IsBlending()) {
        _pose.Apply(*_controller, _state, ClipTime(), nullptr);
        return;
    }
    AnimatorPose::BlendSource from;
    from.state = _blend.fromState;
    from.clipTime = ClipSeconds(_controller->states[static_cast<std::size_t>(_blend.fromState)],
                                _blend.fromNormalizedTime);
    from.sampled = _blendFromSampled;
    // 0.05 s into a 0.2 s blend gives a weight of 0.25.
    from.weight = _blend.elapsed / _blend.duration;
    _pose.Apply(*_controller, _state, ClipTime(), &from);
}

// Normalized units per second: speed 1 on a clip of length 2 gives 0.5, and a speed parameter of 3
// raises that to 1.5.
double Animator::Rate(const AnimatorStateData& state) const {
    double rate = static_cast<double>(state.speed) / static_cast<double>(state.length);
    if (state.speedParameter != AnimatorStateData::kNoSpeedParameter)
        rate *=
            static_cast<double>(_values[static_cast<std::size_t>(state.speedParameter)].floatValue);
    // Negative and NaN speeds freeze the clip rather than poison its time.
    return rate > 0.0 ? rate : 0.0;
}

void Animator::Advance(float seconds) {
    // A stopped clock stops everything, transitions included: a paused game
    // takes its pending triggers when it resumes.
    if (!(seconds > 0.0f)) return;
    if (_entryEventsPending) {
        _entryEventsPending = false;
        if (!RaiseEntryEvents()) return;
    }

    if (IsBlending()) {
        const AnimatorStateData& from =
            _controller->states[static_cast<std::size_t>(_blend.fromState)];
        _blend.elapsed += seconds;
        _blend.fromNormalizedTime += static_cast<double>(seconds) * Rate(from);
        if (!from.loop) _blend.fromNormalizedTime = std::min(_blend.fromNormalizedTime, 1.0);
    }

    const AnimatorStateData& state = CurrentStateData();
    const double before = _normalizedTime;
    // A looping time counts up across passes and is not wrapped, because exit times and event
    // points are measured on that scale. A clip that does not loop stops at 1, and from then on
    // raises no more events.
    double after = before + static_cast<double>(seconds) * Rate(state);
    if (!state.loop) after = std::min(after, 1.0);
    _normalizedTime = after;
    // Most states have no events: test that here rather than in a call.
    if (after > before && !state.events.empty() && !RaiseEventsBetween(before, after)) return;

    // Runs last, so the events of this step are raised by the state that passed them. A state
    // entered here stays at time 0 until the next advance, and at most one transition is taken per
    // call.
    CheckTransitions();
}

bool Animator::RaiseEntryEvents() {
    // A listener may enter the same state again. Comparing entry numbers catches that, where
    // comparing _state would not, and stops this outdated loop.
    const std::uint64_t entry = _entries;
    const AnimatorStateData& state = CurrentStateData();
    for (const AnimationEventData& event : state.events) {
        // Sorted: the rest lie later. Points within kTimeEpsilon of 0 count
        // as 0, since the first advance already counts them as passed.
        if (static_cast<double>(event.normalizedTime) > kTimeEpsilon) break;
        animationEvent.Invoke(event.name);
        if (!IsAlive() || _entries != entry) return false;
    }
    return true;
}

bool Animator::RaiseEventsBetween(double after, double upTo) {
    const AnimatorStateData& state = CurrentStateData();
    if (state.events.empty()) return true;
    const std::uint64_t entry = _entries;
    // A point p fires in pass k when k + p lies in (after, upTo]; points
    // within kTimeEpsilon of a bound count as on its far side.
    const double from = after + kTimeEpsilon;
    const double to = upTo + kTimeEpsilon;
    // A clip that does not loop has only its first pass.
    const double lastPass = state.loop ? std::floor(to) : 0.0;
    // Walks at most the last kMaxPassesPerFrame passes, which bounds the work after a very long
    // step; events in earlier passes are dropped.
    const double firstPass = std::max(std::floor(from) - 1.0, lastPass - (kMaxPassesPerFrame - 1));
    // A loop going from 0.9 to 1.2 with events at 0.1 and 0.95, if the cap keeps passes 0 and 1,
    // fires 0.95 in pass 0 and the other at 1.1 in pass 1, then breaks at 1.95.
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        for (const AnimationEventData& event : state.events) {
            const double point = pass + static_cast<double>(event.normalizedTime);
            if (point <= from) continue;
            if (point > to) break;
            animationEvent.Invoke(event.name);
            if (!IsAlive() || _entries != entry) return false;
        }
    }
    return true;
}

void Animator::CheckTransitions() {
    if (_settled) return;
    // Any-state transitions are tried before the state's own, and within each list the first that
    // passes wins, so data order is priority.
    for (const AnimatorTransitionData& transition : _controller->anyStateTransitions) {
        // Without this skip, an any-state transition whose condition stays true would restart its
        // own state at every check.
        if (transition.to == _state && !transition.canTransitionToSelf) continue;
        if (Passes(transition)) {
            Take(transition);
            return;
        }
    }
    for (const AnimatorTransitionData& transition : CurrentStateData().transitions) {
        if (Passes(transition)) {
            Take(transition);
            return;
        }
    }
    // Nothing passed and nothing waits on time, so the answer can change only through a parameter
    // write or a new entry, and both clear _settled.
    _settled = !_timedStates[static_cast<std::size_t>(_state)];
}

bool Animator::Passes(const AnimatorTransitionData& transition) const {
    // The exit time is compared with the time counted across loops: 0.9 is already met at 2.1,
    // while 1.5 can be reached only by a looping state. With neither exit time nor conditions, a
    // transition passes at once.
    if (transition.hasExitTime &&
        _normalizedTime + kTimeEpsilon < static_cast<double>(transition.exitTime))
        return false;
    for (const AnimatorConditionData& condition : transition.conditions) {
        if (!Holds(condition)) return false;
    }
    return true;
}

bool Animator::Holds(const AnimatorConditionData& condition) const {
    const ParameterValue& value = _values[static_cast<std::size_t>(condition.parameter)];
    // The declared type picks the threshold: an int parameter uses the int one, and the other
    // types fall to the float one, where Equals needs an exact match.
    const bool isInt =
        _controller->parameters[static_cast<std::size_t>(condition.parameter)].type ==
        AnimatorParameterType::Int;
    switch (condition.mode) {
        case AnimatorConditionMode::Trigger:
        case AnimatorConditionMode::True: return value.boolValue;
        case AnimatorConditionMode::False: return !value.boolValue;
        case AnimatorConditionMode::Greater:
            return isInt ? value.intValue > condition.intThreshold
                         : value.floatValue > condition.floatThreshold;
        case AnimatorConditionMode::Less:
            return isInt ? value.intValue < condition.intThreshold
                         : value.floatValue < condition.floatThreshold;
        case AnimatorConditionMode::Equals:
            return isInt ? value.intValue == condition.intThreshold
                         : value.floatValue == condition.floatThreshold;
        case AnimatorConditionMode::NotEquals:
            return isInt ? value.intValue != condition.intThreshold
                         : value.floatValue != condition.floatThreshold;
    }
    return false;
}

void Animator::Take(const AnimatorTransitionData& transition) {
    // Only the triggers of the transition taken are used up; others stay set. They are cleared
    // before EnterState because a listener of its entry events may set the same trigger again, and
    // clearing afterwards would lose that.
    for (const AnimatorConditionData& condition : transition.conditions) {
        if (condition.mode == AnimatorConditionMode::Trigger)
            _values[static_cast<std::size_t>(condition.parameter)].boolValue = false;
    }
    StartBlend(transition.blendDuration);
    EnterState(transition.to);
}

}  // namespace platform
