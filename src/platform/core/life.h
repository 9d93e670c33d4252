#pragma once
// Liveness of engine objects. Every GameObject and Component takes a slot in
// one process-wide table; when the object dies its slot's generation moves
// on, so every handle to it reads empty at once, even before its memory is
// released at the end of the frame. Single-threaded, like the frame loop.

#include <cstdint>

namespace platform {

struct LifeId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object

    friend bool operator==(const LifeId&, const LifeId&) = default;
};

class LifeTable {
public:
    static LifeId Acquire();
    // Ends the life of id; handles to it read empty from now on. Idempotent.
    static void Release(LifeId id);
    static bool IsAlive(LifeId id) {
        return id.generation != 0 && id.index < _count && _generations[id.index] == id.generation;
    }

private:
    // A view of the table, refreshed whenever it grows, so that the check
    // above (made by every handle on every use) compiles inline.
    inline static const std::uint32_t* _generations = nullptr;
    inline static std::uint32_t _count = 0;
};

}  // namespace platform
