/*
 * Turns a JSON description of an animation state machine into the shared, read-only controller
 * data. One reader object fills a single data instance in dependency order: parameters first, then
 * states, then whatever refers to states by name. Names are resolved to indices as they are read,
 * against the lists filled so far, so an entry can refer only to what was read before it. Each
 * check reports through the JSON reader's Fail with the key concerned, and the code after a failed
 * check relies on Fail not returning.
 */
#include "platform/animation/animator_controller_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/io/json_parse.h"
#include "platform/io/json_reader.h"

namespace platform {
namespace {

// A model's machine has a handful of each; names are looked up one by one
// and events sorted by insertion, so the lists stay short.
constexpr std::size_t kMaxParameters = 64;
constexpr std::size_t kMaxStates = 64;
constexpr std::size_t kMaxTransitions = 256;
constexpr std::size_t kMaxEventsPerState = 32;
constexpr std::size_t kMaxConditions = 16;
// A curve is a handful of keys; a state moves a few parts of its object.
constexpr std::size_t kMaxCurvesPerState = 32;
constexpr std::size_t kMaxKeysPerCurve = 256;

// What a key may hold, by property: UI positions and sizes in canvas units
// (the reference screen is 1080 x 1920; ten thousand is five screens past any
// edge), alpha a fraction, and world offsets and scales within the limits of
// every other authored world size.
NumberRange<float> KeyValueRange(AnimatedProperty property) {
    // The range depends on the property alone, so a curve's property has to be known before its
    // keys are read. Alpha, for instance, accepts 0.5 but not 1.5, while a local scale accepts
    // both.
    switch (property) {
        case AnimatedProperty::AnchoredPositionX:
        case AnimatedProperty::AnchoredPositionY:
        case AnimatedProperty::SizeDeltaX:
        case AnimatedProperty::SizeDeltaY: return InRange(-10000, 10000);
        case AnimatedProperty::Alpha: return InRange(0, 1);
        case AnimatedProperty::LocalPositionX:
        case AnimatedProperty::LocalPositionY:
        case AnimatedProperty::LocalPositionZ: return InRange(-1000, 1000);
        case AnimatedProperty::LocalScaleX:
        case AnimatedProperty::LocalScaleY:
        case AnimatedProperty::LocalScaleZ: return InRange(0, 100);
    }
    // Reached only by a property without a case above; it then gets a default-constructed range.
    return {};
}

std::string Quoted(std::string_view text) { return fmt::format("\"{}\"", text); }

// Names are the keys for every later lookup, so an empty one is refused here, besides a missing
// one. This also means that an empty reference can never match a parameter or state.
std::string RequiredName(const JsonReader& r, std::string_view key) {
    std::string name;
    r.Required(key, name);
    if (name.empty()) r.Fail(key, "must not be empty");
    return name;
}

// Fills the referenced data in place and keeps no other state, so the partly filled data serves as
// the symbol table for the rest of the read. The data must outlive the reader, and Read is meant
// for data that is still empty, since it appends to the lists.
class ControllerReader {
public:
    explicit ControllerReader(AnimatorControllerData& data) : _data(data) {}

    void Read(const JsonReader& root) {
        ExpectFields(
            root, {"parameters", "states", "defaultState", "anyStateTransitions", "transitions"});
        // Parameters come before states because a state's speedParameter is looked up while that
        // state is read, and before transitions because their conditions need both the index and
        // the type.
        root.OptionalArray("parameters", {.max = kMaxParameters},
                           [&](const JsonReader& r) { ReadParameter(r); });
        // All states must be in the list before the next steps: defaultState and both ends of a
        // transition are looked up by name, and a transition may point to a state authored later
        // than its source.
        root.RequiredArray("states", {.min = 1, .max = kMaxStates},
                           [&](const JsonReader& r) { ReadState(r); });
        _data.defaultState = StateIndex(root, "defaultState");
        root.OptionalArray("anyStateTransitions", {.max = kMaxTransitions},
                           [&](const JsonReader& r) {
                               _data.anyStateTransitions.push_back(ReadTransition(r, true));
                           });
        // The file holds one flat list, which is dealt out to the source states here. Order within
        // a state is kept, and it decides priority at run time: A to B, C to A, A to C leaves A
        // with B first, then C. The index is valid because with false ReadTransition takes from
        // out of StateIndex, never kAnyState.
        root.OptionalArray("transitions", {.max = kMaxTransitions}, [&](const JsonReader& r) {
            AnimatorTransitionData transition = ReadTransition(r, false);
            _data.states[static_cast<std::size_t>(transition.from)].transitions.push_back(
                std::move(transition));
        });
    }

private:
    void ReadParameter(const JsonReader& r) {
        ExpectFields(r, {"name", "type", "default"});
        AnimatorParameterData parameter;
        parameter.name = RequiredName(r, "name");
        // Checked before the parameter is appended, so it cannot collide with itself. Unique names
        // keep the first match of FindParameter unambiguous.
        if (_data.FindParameter(parameter.name) != AnimatorControllerData::kNotFound)
            r.Fail("name", "duplicate parameter name " + Quoted(parameter.name));
        r.RequiredByName("type", parameter.type, kAnimatorParameterTypeTable);
        // The type must be known first, as it selects which default field receives the value. The
        // other two fields keep their initial values.
        switch (parameter.type) {
            case AnimatorParameterType::Trigger:
                if (r.Has("default")) r.Fail("default", "a trigger has no default");
                break;
            case AnimatorParameterType::Int: r.Optional("default", parameter.defaultInt); break;
            case AnimatorParameterType::Float: r.Optional("default", parameter.defaultFloat); break;
            case AnimatorParameterType::Bool: r.Optional("default", parameter.defaultBool); break;
        }
        _data.parameters.push_back(std::move(parameter));
    }

    void ReadState(const JsonReader& r) {
        ExpectFields(
            r, {"name", "clip", "length", "loop", "speed", "speedParameter", "events", "curves"});
        AnimatorStateData state;
        state.name = RequiredName(r, "name");
        if (_data.FindState(state.name) != AnimatorControllerData::kNotFound)
            r.Fail("name", "duplicate state name " + Quoted(state.name));
        state.clip = RequiredName(r, "clip");
        // Length is read before the curves because it is the upper limit for their key times.
        r.Required("length", state.length, Positive());
        r.Optional("loop", state.loop);
        r.Optional("speed", state.speed, NonNegative());
        // When the field is absent, the index stays kNoSpeedParameter. When present, it must name
        // a float parameter, since the value multiplies the speed.
        if (r.Has("speedParameter")) {
            state.speedParameter = ParameterIndex(r, "speedParameter");
            ExpectParameterType(r, "speedParameter", state.speedParameter,
                                AnimatorParameterType::Float);
        }
        r.OptionalArray("events", {.max = kMaxEventsPerState}, [&](const JsonReader& e) {
            ExpectFields(e, {"name", "normalizedTime"});
            AnimationEventData event;
            event.name = RequiredName(e, "name");
            e.Required("normalizedTime", event.normalizedTime, InRange(0, 1));
            state.events.push_back(std::move(event));
        });
        // Stable: events at the same point fire in authored order. An
        // insertion sort needs no temporary buffer (g++ 12's stable_sort
        // buffer trips AddressSanitizer's new/delete pairing check).
        for (std::size_t i = 1; i < state.events.size(); ++i) {
            // Moves event i left past strictly later ones and stops at an equal time. Events A at
            // 0.5, B at 0.2, C at 0.5 become B, A, C: B passes A, then C stays behind A.
            for (std::size_t j = i;
                 j > 0 && state.events[j].normalizedTime < state.events[j - 1].normalizedTime;
                 --j) {
                std::swap(state.events[j], state.events[j - 1]);
            }
        }
        // The state is still a local here, so ReadCurve receives it directly for its length and
        // the curves gathered so far.
        r.OptionalArray("curves", {.max = kMaxCurvesPerState},
                        [&](const JsonReader& c) { ReadCurve(c, state); });
        _data.states.push_back(std::move(state));
    }

    void ReadCurve(const JsonReader& r, AnimatorStateData& state) {
        ExpectFields(r, {"path", "property", "interpolation", "keys"});
        AnimationCurveData curve;
        r.Optional("path", curve.path);
        // FindChild would read an empty step as no name at all.
        if (!curve.path.empty() && (curve.path.front() == '/' || curve.path.back() == '/' ||
                                    curve.path.find("//") != std::string::npos))
            r.Fail("path", "empty name in " + Quoted(curve.path));
        r.RequiredByName("property", curve.property, kAnimatedPropertyTable);
        // The same path may appear again with another property, and the same property on another
        // path; only the pair must be unique, so no two curves of a state write the same value.
        // The message gives the index of the earlier curve.
        for (std::size_t i = 0; i < state.curves.size(); ++i) {
            if (state.curves[i].path == curve.path && state.curves[i].property == curve.property)
                r.Fail("property", fmt::format("{} of {} is already animated by curves[{}]",
                                               ToString(curve.property), Quoted(curve.path), i));
        }
        r.OptionalByName("interpolation", curve.interpolation, kCurveInterpolationTable);
        const NumberRange<float> values = KeyValueRange(curve.property);
        r.RequiredArray("keys", {.min = 1, .max = kMaxKeysPerCurve}, [&](const JsonReader& k) {
            ExpectFields(k, {"time", "value"});
            AnimationKeyframe key;
            // Key times are in seconds, unlike the normalized event times: in a clip of length 2,
            // a key at 1.5 is accepted and one at 2.5 is refused. Times must also rise strictly,
            // so 0, 0.5, 0.5 fails at the third key, and no two neighbouring keys have a zero time
            // span between them.
            k.Required("time", key.time, InRange(0.0f, state.length));
            if (!curve.keys.empty() && !(key.time > curve.keys.back().time))
                k.Fail("time",
                       fmt::format("must be after the previous key's {}, got {}",
                                   NumberText(curve.keys.back().time), NumberText(key.time)));
            k.Required("value", key.value, values);
            curve.keys.push_back(key);
        });
        state.curves.push_back(std::move(curve));
    }

    // Shared by both lists. An any-state transition has no from field and may carry
    // canTransitionToSelf; for the others that field is not in the accepted list.
    AnimatorTransitionData ReadTransition(const JsonReader& r, bool fromAnyState) {
        if (fromAnyState) {
            ExpectFields(r,
                         {"to", "conditions", "exitTime", "blendDuration", "canTransitionToSelf"});
        } else {
            ExpectFields(r, {"from", "to", "conditions", "exitTime", "blendDuration"});
        }
        AnimatorTransitionData transition;
        transition.from = fromAnyState ? AnimatorTransitionData::kAnyState : StateIndex(r, "from");
        transition.to = StateIndex(r, "to");
        r.OptionalArray("conditions", {.max = kMaxConditions}, [&](const JsonReader& c) {
            transition.conditions.push_back(ReadCondition(c));
        });
        if (r.Has("exitTime")) {
            // The flag is kept apart from the value because an exit time of 0 is valid and differs
            // from having none.
            transition.hasExitTime = true;
            r.Required("exitTime", transition.exitTime, NonNegative());
            // A non-looping state holds at 1, so a later exit time would never come.
            if (!fromAnyState) {
                const AnimatorStateData& from =
                    _data.states[static_cast<std::size_t>(transition.from)];
                // Exactly 1 is allowed, as a non-looping clip does reach it; 1.25 is refused there
                // but fine for a looping state, where it means a quarter into the second pass. An
                // any-state transition has no single source state to check against.
                if (!from.loop && transition.exitTime > 1.0f)
                    r.Fail("exitTime", fmt::format("{} is past the end of non-looping state {}",
                                                   transition.exitTime, Quoted(from.name)));
            }
        }
        r.Optional("blendDuration", transition.blendDuration, NonNegative());
        r.Optional("canTransitionToSelf", transition.canTransitionToSelf);
        // Without either it would fire on every update.
        if (transition.conditions.empty() && !transition.hasExitTime)
            r.Fail("", "needs a condition or an exitTime");
        return transition;
    }

    AnimatorConditionData ReadCondition(const JsonReader& r) {
        ExpectFields(r, {"parameter", "mode", "value"});
        AnimatorConditionData condition;
        condition.parameter = ParameterIndex(r, "parameter");
        r.RequiredByName("mode", condition.mode, kAnimatorConditionModeTable);
        // The parameter is looked up first because its type decides which modes are legal and
        // which threshold field is filled.
        const AnimatorParameterData& parameter =
            _data.parameters[static_cast<std::size_t>(condition.parameter)];
        const bool comparison = condition.mode != AnimatorConditionMode::Trigger &&
                                condition.mode != AnimatorConditionMode::True &&
                                condition.mode != AnimatorConditionMode::False;
        bool fits = false;
        // Triggers pair only with trigger mode, bools with true or false, and numbers with the
        // four comparisons. A bool with greater leaves fits false and is reported.
        switch (parameter.type) {
            case AnimatorParameterType::Trigger:
                fits = condition.mode == AnimatorConditionMode::Trigger;
                break;
            case AnimatorParameterType::Bool:
                fits = condition.mode == AnimatorConditionMode::True ||
                       condition.mode == AnimatorConditionMode::False;
                break;
            case AnimatorParameterType::Int:
            case AnimatorParameterType::Float: fits = comparison; break;
        }
        if (!fits)
            r.Fail("mode",
                   fmt::format("{} does not fit {} parameter {}", Quoted(ToString(condition.mode)),
                               ToString(parameter.type), Quoted(parameter.name)));
        // Past the fits check, a comparison implies an int or float parameter, so the last branch
        // is the float case. An int parameter with greater and value 3 stores 3 in intThreshold
        // and leaves floatThreshold at 0.
        if (!comparison) {
            if (r.Has("value"))
                r.Fail("value", "not used by mode " + Quoted(ToString(condition.mode)));
        } else if (parameter.type == AnimatorParameterType::Int) {
            r.Required("value", condition.intThreshold);
        } else {
            r.Required("value", condition.floatThreshold);
        }
        return condition;
    }

    // Callers index the parameter list with the result unchecked, so kNotFound must not get past
    // this point.
    int ParameterIndex(const JsonReader& r, std::string_view key) const {
        std::string name;
        r.Required(key, name);
        const int index = _data.FindParameter(name);
        if (index == AnimatorControllerData::kNotFound)
            r.Fail(key, "unknown parameter " + Quoted(name));
        return index;
    }

    void ExpectParameterType(const JsonReader& r, std::string_view key, int index,
                             AnimatorParameterType expected) const {
        const AnimatorParameterData& parameter = _data.parameters[static_cast<std::size_t>(index)];
        if (parameter.type != expected)
            r.Fail(key, fmt::format("parameter {} has type {}, expected {}", Quoted(parameter.name),
                                    ToString(parameter.type), ToString(expected)));
    }

    // Usable only once the states array has been read; earlier, every name would count as unknown.
    int StateIndex(const JsonReader& r, std::string_view key) const {
        std::string name;
        r.Required(key, name);
        const int index = _data.FindState(name);
        if (index == AnimatorControllerData::kNotFound)
            r.Fail(key, "unknown state " + Quoted(name));
        return index;
    }

    AnimatorControllerData& _data;
};

}  // namespace

std::shared_ptr<const AnimatorControllerData> ReadAnimatorController(
    const JsonValue& root, const std::string& sourceName) {
    // The data is mutable only inside this function; the return converts the pointer to one to
    // const, and the temporary reader holding a reference to it is gone by then.
    auto data = std::make_shared<AnimatorControllerData>();
    data->source = sourceName;
    ControllerReader(*data).Read(JsonReader(root, sourceName));
    return data;
}

std::shared_ptr<const AnimatorControllerData> LoadAnimatorController(
    const std::filesystem::path& path) {
    const JsonValue root = json::LoadFile(path);
    // The path doubles as the source name, which ends up in the data's source field and in the
    // reader.
    return ReadAnimatorController(root, path.string());
}

}  // namespace platform
