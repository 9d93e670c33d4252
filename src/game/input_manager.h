#pragma once
// InputManager: the one way to touch the 3D world. A release of the primary
// pointer over a lying gold coin collects that coin at once; a release over
// the user interface belongs to the interface and touches nothing behind it.
//
// Reads the scene's pointer state (applied in the input phase), the main
// camera and the scene's physics; the coin's flight is EffectsManager's.
// Main thread only.

#include "platform/core/component.h"
#include "platform/core/layers.h"

class InputManager final : public platform::Component {
public:
    // How far from the camera a tap can reach a coin.
    static constexpr float kMaxTapDistance = 50.0f;

    // Set when created (plain assignment), cleared when destroyed.
    static inline InputManager* instance = nullptr;

    // Authored: the layers on which coins can be hit.
    platform::LayerMask goldCoinsLayerMask = 0;

    // Every frame, whatever the state of the run.
    void HandleInput();
    // Whether the pointer's screen position is over at least one UI element.
    bool IsPointerOverUIObject() const;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    bool _warnedNoCamera = false;
};
