#include "platform/animation/animator_controller_data.h"

#include <cstddef>

namespace platform {

std::string_view AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger: return "trigger";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Bool: return "bool";
    }
    return "?";
}

std::string_view AnimatorConditionModeName(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::Trigger: return "trigger";
        case AnimatorConditionMode::True: return "true";
        case AnimatorConditionMode::False: return "false";
        case AnimatorConditionMode::Greater: return "greater";
        case AnimatorConditionMode::Less: return "less";
        case AnimatorConditionMode::Equals: return "equals";
        case AnimatorConditionMode::NotEquals: return "notEquals";
    }
    return "?";
}

int AnimatorControllerData::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return kNotFound;
}

int AnimatorControllerData::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return kNotFound;
}

}  // namespace platform
