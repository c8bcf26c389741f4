/*
 * Hands out slots from a free list linked through the released slots, and grows the table only
 * when that list is empty.
 */
#include "platform/core/object_table.hpp"

namespace engine {

ObjectTable::Id ObjectTable::Register(EngineObject* object) {
    uint32_t slot;
    if (freeHead_ != UINT32_MAX) {
        slot = freeHead_;
        freeHead_ = slots_[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = object;
    ++live_;
    return {slot, slots_[slot].generation};
}

void ObjectTable::Unregister(Id id) {
    // A stale or repeated release stops here, so a slot cannot enter the free list twice.
    if (Resolve(id) == nullptr) return;
    Slot& s = slots_[id.slot];
    s.object = nullptr;
    // Generation 0 means no object, so a wrap skips to 1.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = freeHead_;
    freeHead_ = id.slot;
    --live_;
}

}  // namespace engine
