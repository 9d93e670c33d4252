/*
 * Turns a parameter or state name into its list index by scanning from the front: the first exact
 * match wins, and an unknown name gives kNotFound.
 */
#include "platform/animation/animator_controller_data.h"

#include <cstddef>

namespace platform {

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
