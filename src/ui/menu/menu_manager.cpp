/*
 * Keeps instance on the first live manager; a rejected duplicate's teardown leaves that pointer
 * alone.
 */
#include "ui/menu/menu_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

void MenuManager::OnCreated() {
    if (instance && instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance = this;
}

void MenuManager::OnDestroyed() {
    if (instance == this) instance = nullptr;
}
