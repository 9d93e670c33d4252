/*
 * Issues slot ids from one shared table and recycles released slots, stepping a slot's generation
 * at each release and reuse so that older ids stop matching.
 */
#include "platform/core/life.h"

#include <vector>

namespace platform {
namespace {

struct Table {
    std::vector<std::uint32_t> generations{0};  // slot 0 stays unused
    std::vector<std::uint32_t> freeSlots;
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

LifeId LifeTable::Acquire() {
    Table& t = GetTable();
    if (!t.freeSlots.empty()) {
        const std::uint32_t index = t.freeSlots.back();
        t.freeSlots.pop_back();
        // Odd generations are alive; a released slot holds an even one.
        ++t.generations[index];
        // For example, slot 1 is first issued as {1, 1}, moves to 2 on release and returns as {1,
        // 3}.
        return {index, t.generations[index]};
    }
    t.generations.push_back(1);
    // Growth may move the array, so the inline view is refreshed here; the other paths change it
    // in place.
    _generations = t.generations.data();
    _count = static_cast<std::uint32_t>(t.generations.size());
    return {static_cast<std::uint32_t>(t.generations.size() - 1), 1};
}

void LifeTable::Release(LifeId id) {
    // A second release would otherwise make the slot look alive and list it as free twice.
    if (!IsAlive(id)) return;
    Table& t = GetTable();
    ++t.generations[id.index];
    t.freeSlots.push_back(id.index);
}

}  // namespace platform
