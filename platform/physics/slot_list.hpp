#pragma once
// SlotList: the physics service's lists of colliders and bodies that join and leave in constant
// time. Private to platform/physics. The list holds plain pointers and owns nothing; each item
// keeps its own index (its "slot") in the list, and leaves the list before it goes.
#include <cstddef>
#include <vector>

namespace engine::physics_detail {

// Where an item stands in a SlotList; kNotListed while it is in none.
constexpr size_t kNotListed = static_cast<size_t>(-1);

// A list of pointers that items join and leave in constant time, each item keeping its index
// (`slot`): a removal moves the last item into the gap, so the order is not kept.
template <class T>
struct SlotList {
    std::vector<T*> items;

    void Add(T& item, size_t& slot) {
        if (slot != kNotListed) return;
        slot = items.size();
        items.push_back(&item);
    }
    // `slotOf` gives the index that an item keeps of itself.
    template <class SlotOf>
    void Remove(size_t& slot, SlotOf slotOf) {
        if (slot == kNotListed) return;
        const size_t at = slot;
        T* last = items.back();
        items[at] = last;
        slotOf(*last) = at;
        items.pop_back();
        slot = kNotListed;
    }
    // Takes every item out (their slots read kNotListed again).
    template <class SlotOf>
    void Clear(SlotOf slotOf) {
        for (T* item : items)
            slotOf(*item) = kNotListed;
        items.clear();
    }
};

}  // namespace engine::physics_detail
