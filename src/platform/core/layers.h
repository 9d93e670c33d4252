#pragma once
// Layers select which colliders a ray or a trigger sees: an object is on one
// layer (0 to 31), a mask is a set of layers.

#include <cstdint>
#include <initializer_list>

namespace platform {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

constexpr LayerMask LayerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (LayerMask{1} << layer) : 0u;
}

constexpr LayerMask MaskOf(std::initializer_list<int> layers) {
    LayerMask mask = 0;
    for (int layer : layers) mask |= LayerBit(layer);
    return mask;
}

constexpr bool MaskHas(LayerMask mask, int layer) { return (mask & LayerBit(layer)) != 0; }

}  // namespace platform
