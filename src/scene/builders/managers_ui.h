#pragma once

#include "platform/core/scene.h"

namespace builders {

// Managers/UI: where the screens' controllers live. Neither object is ever
// switched off, so controllers there keep their routines and listeners
// whatever part is shown. Made on first use.
platform::GameObject& ManagersUi(platform::Scene& scene);

}  // namespace builders
