#pragma once
// ComponentSlots: a scene's component memory, one SlotBlocks per kind of
// component. The crowd's components of one kind lie side by side, so a frame
// pass over that kind walks memory in order; a destroyed component's slot
// goes to the next component of its kind.
//
// Only GameObject::AddComponent takes slots and only ComponentDeleter gives
// them back; every slot must be back before the scene's pools go.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/slot_blocks.h"

namespace platform {

class ComponentSlots {
public:
    ComponentSlots() = default;
    ComponentSlots(const ComponentSlots&) = delete;
    ComponentSlots& operator=(const ComponentSlots&) = delete;

    // A small number per component type, the same in every scene.
    template <class T>
    static std::uint32_t KindOf() {
        static const std::uint32_t kind = NextKind();
        return kind;
    }

    // A slot of bytes for a component of kind (every call for one kind
    // passes the same size and alignment).
    void* Take(std::uint32_t kind, std::size_t bytes, std::size_t alignment);
    void Give(std::uint32_t kind, void* slot) noexcept;

    // Slots handed out and not yet given back, over every kind.
    std::size_t LiveCount() const;

private:
    static std::uint32_t NextKind();

    std::vector<std::unique_ptr<SlotBlocks>> _byKind;
};

}  // namespace platform
