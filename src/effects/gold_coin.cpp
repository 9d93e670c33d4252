/*
 * Caches the coin's hover component and its starting scale at creation.
 */
#include "effects/gold_coin.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void GoldCoin::OnCreated() {
    floaterScript = gameObject().GetComponent<FloaterScript>();
    _fullScale = transform().LocalScale();
}
