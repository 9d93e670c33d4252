/*
 * Finds the Managers/UI object, creating whichever of the two levels is missing, so repeated calls
 * return the same object.
 */
#include "scene/builders/managers_ui.h"

#include "platform/core/game_object.h"

namespace builders {

platform::GameObject& ManagersUi(platform::Scene& scene) {
    platform::GameObject* managers = scene.FindObject("Managers");
    if (managers == nullptr) managers = &scene.CreateObject("Managers");
    if (platform::GameObject* ui = managers->FindChild("UI")) return *ui;
    return scene.CreateObject("UI", managers);
}

}  // namespace builders
