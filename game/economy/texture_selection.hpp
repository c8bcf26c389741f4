#pragma once
// TextureSelection, HeadPhoneTexture and WristwatchTexture: the wardrobe's three item lists
// (dresses, headphones, wristwatches), authored inside the wardrobe. Each holds five arrays under
// names of its own, all indexed by the same item index: the item's texture, its coin price, its
// price label (which reads "Free" once the item is unlocked), the tick shown on the selected item
// and the preference key that holds 1 once the item is unlocked.
//
// WardrobeItems is the same five arrays under common names, so the wardrobe's code treats the
// three categories alike. Its accessors check the index against the array they read: an index
// past the end of one array (a list authored with arrays of different lengths, a stale stored
// index) reads as no texture, no price, no label, no tick or no key, never past the end.
//
// Lifecycle: plain described records, held by value in InAppPurchase.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace engine {
class World;
}

namespace game {

// One category's five arrays, by reference into its list.
struct WardrobeItems {
    const std::vector<engine::Asset<engine::Texture>>& textures;
    const std::vector<int>& prices;
    const std::vector<engine::Ref<engine::Text>>& priceTexts;
    const std::vector<engine::Ref<engine::Image>>& ticks;
    const std::vector<std::string>& keys;

    // The number of items: one per texture.
    size_t Count() const { return textures.size(); }
    bool Has(int index) const { return index >= 0 && static_cast<size_t>(index) < Count(); }
    engine::Asset<engine::Texture> Texture(int index) const;
    std::optional<int> Price(int index) const;
    engine::Text* PriceText(int index) const;
    engine::Image* Tick(int index) const;
    // The item's unlock key; empty when the list has none for it.
    std::string_view Key(int index) const;
    // The five arrays do not all have one entry per item.
    bool Ragged() const;
};

struct TextureSelection {
    std::vector<engine::Asset<engine::Texture>> PlayerDress;
    std::vector<int> DreesPrice;
    std::vector<engine::Ref<engine::Text>> Pricetext;
    std::vector<engine::Ref<engine::Image>> SelectedTick;
    std::vector<std::string> Dress_UnlockKey;

    WardrobeItems Items() const {
        return {PlayerDress, DreesPrice, Pricetext, SelectedTick, Dress_UnlockKey};
    }
};
BOOST_DESCRIBE_STRUCT(TextureSelection, (),
                      (PlayerDress, DreesPrice, Pricetext, SelectedTick, Dress_UnlockKey))

struct HeadPhoneTexture {
    std::vector<engine::Asset<engine::Texture>> HeadPhoneType;
    std::vector<int> HeadphonePrice;
    std::vector<engine::Ref<engine::Text>> Pricetext;
    std::vector<engine::Ref<engine::Image>> SelectedTick;
    std::vector<std::string> HeadPhone_UnlockKey;

    WardrobeItems Items() const {
        return {HeadPhoneType, HeadphonePrice, Pricetext, SelectedTick, HeadPhone_UnlockKey};
    }
};
BOOST_DESCRIBE_STRUCT(HeadPhoneTexture, (),
                      (HeadPhoneType, HeadphonePrice, Pricetext, SelectedTick, HeadPhone_UnlockKey))

struct WristwatchTexture {
    std::vector<engine::Asset<engine::Texture>> WristTexture;
    std::vector<int> WatchPrice;
    std::vector<engine::Ref<engine::Text>> Pricetext;
    std::vector<engine::Ref<engine::Image>> SelectedTick;
    std::vector<std::string> Watch_UnlockKey;

    WardrobeItems Items() const {
        return {WristTexture, WatchPrice, Pricetext, SelectedTick, Watch_UnlockKey};
    }
};
BOOST_DESCRIBE_STRUCT(WristwatchTexture, (),
                      (WristTexture, WatchPrice, Pricetext, SelectedTick, Watch_UnlockKey))

// The item index stored under `key` (absent reads 0), or 0 when it names no item of a list of
// `count` (a save from a wardrobe with more items, a damaged store), with a warning that names
// `owner`, the key and the value. A list without items reads 0, silently: it has nothing to put
// on.
int StoredItemIndex(engine::World& world, std::string_view key, size_t count,
                    std::string_view owner);

}  // namespace game
