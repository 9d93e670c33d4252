#pragma once
// GoldCoin: the component on the coin template (kind MonsterGold). It names
// the coin's hover and trail, remembers the coin's full size (the template's
// local scale, which every drop grows back to) and whether a collection has
// already taken the coin, so a coin is flown, given back and paid once.
//
// The pool owns the object; EffectsManager drops and collects it.

#include "effects/floater_script.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render_state/trail_renderer.h"

class EffectsManager;

class GoldCoin final : public platform::Component {
public:
    // The coin's own hover, looked up when created.
    platform::Ref<FloaterScript> floaterScript;
    // Authored: the streak drawn while the coin flies; may be empty.
    platform::Ref<platform::TrailRenderer> trailRenderer;

    // The template's local scale, taken when the coin was made.
    platform::Vec3 fullScale() const { return _fullScale; }
    // A collection has taken this coin and not yet given it back.
    bool isCollecting() const { return _isCollecting; }

protected:
    void OnCreated() override;

private:
    friend class EffectsManager;

    platform::Vec3 _fullScale{1.0f};
    bool _isCollecting = false;
};
