/*
 * Looks up a wardrobe category's parallel lists, each with its own range check, so an index that
 * one list lacks yields an empty value instead of an out-of-bounds read.
 */
#include "game/economy/texture_selection.hpp"

#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

namespace {

template <class T>
bool InRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

engine::Asset<engine::Texture> WardrobeItems::Texture(int index) const {
    return InRange(textures, index) ? textures[index] : engine::Asset<engine::Texture>();
}

std::optional<int> WardrobeItems::Price(int index) const {
    // A missing price stays distinct from a price of 0, which ScoreManager::TrySpend accepts as
    // free.
    if (!InRange(prices, index)) return std::nullopt;
    return prices[index];
}

engine::Text* WardrobeItems::PriceText(int index) const {
    return InRange(priceTexts, index) ? priceTexts[index].Get() : nullptr;
}

engine::Image* WardrobeItems::Tick(int index) const {
    return InRange(ticks, index) ? ticks[index].Get() : nullptr;
}

// The view owns no characters and is valid only while the string behind the entry is.
std::string_view WardrobeItems::Key(int index) const {
    return InRange(keys, index) ? std::string_view(keys[index]) : std::string_view();
}

bool WardrobeItems::Ragged() const {
    const size_t n = Count();
    return prices.size() != n || priceTexts.size() != n || ticks.size() != n || keys.size() != n;
}

int StoredItemIndex(engine::World& world, std::string_view key, size_t count,
                    std::string_view owner) {
    const int stored = world.Prefs().GetInt(key, 0);
    if (stored >= 0 && static_cast<size_t>(stored) < count) return stored;
    // An empty list returns 0 without a warning, so callers must check for it before indexing. A
    // stored 5 in a list of 5 warns and gives 0; the preference itself is not rewritten.
    if (count > 0)
        world.GetLog().Warning(
            "[{}] \"{}\" holds {}, which names none of the {} items; item 0 is used.", owner, key,
            stored, count);
    return 0;
}

}  // namespace game
