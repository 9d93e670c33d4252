#pragma once
// FloatingText: the component on the floating-number template. It shows a
// number (and an optional icon), pops in, rests, rises 2 units while fading
// out, then clears itself and goes back to the FloatingText pool. Every text
// started runs to its end; it keeps the rotation it was placed with.
//
// The pool owns the object; EffectsManager places it and calls
// SetupFloatingText once per use.

#include <string>
#include <string_view>

#include "game/game_properties.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

class FloatingText final : public platform::Component {
public:
    // Authored parts of the template.
    platform::Ref<platform::UiText> textObj;
    // The icon; its object is shown only when a sprite is given.
    platform::Ref<platform::UiImage> image;
    // Fades text and icon together; its object is the one that is scaled.
    platform::Ref<platform::UiCanvasGroup> canvasGroup;

    // Shows str in textColor (with the icon when sprite is not empty) and
    // starts the animation. The object must be active (taken from its pool).
    void SetupFloatingText(const std::string& str, std::string_view sprite, Color textColor,
                           float pause);
    // Pop-in over 0.3 s, rest, then rise and fade over 0.3 s from pause + 0.3;
    // then reset and back to the pool. Game time.
    platform::Routine FloatingAnimCO(float pause);

protected:
    void OnCreated() override;

private:
    // The object that is moved: this component's own.
    platform::Ref<platform::GameObject> _transform;
};
