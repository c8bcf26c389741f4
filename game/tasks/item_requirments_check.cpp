// The checks of the items a level needs (platform/content/content_checks.hpp).
//
// Errors: lists shorter than TotalRequired_Items, or more items than the item panel of the
// level's game manager has slots (the panel stays unfilled, and only Home leaves it). Under
// --check-content, and as warnings at a load, where the panel still works: an empty or repeated
// item key, a negative price, and items that the coins of the levels before cannot pay for: a
// player who plays every level in order from a fresh store, without videos, earns 200 coins a
// level and buys the items of each item level as it comes.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/flow/game_manager.hpp"
#include "game/flow/level_checks.hpp"
#include "game/tasks/item_requirments.hpp"

namespace game {

namespace {

using engine::content::Check;

// What GameManager::LevelComplete pays for a level.
constexpr int kCoinsPerLevel = 200;

size_t Slots(const GameManager& gm) {
    return std::min({gm.BuyItems.size(), gm.ItemRequirmentTick.size(), gm.buy_Buttons.size(),
                     gm.ItemRequirmentPrice.size()});
}

// The items of a level a player buys there: those whose keys she does not own yet, each once.
int Buy(const ItemRequirments& items, std::set<std::string>& owned) {
    if (!items.IsItemRequired) return 0;
    const size_t count = std::min({static_cast<size_t>(std::max(0, items.TotalRequired_Items)),
                                   items.PriceItems.size(), items.KeysItems.size()});
    int cost = 0;
    for (size_t i = 0; i < count; ++i)
        if (owned.insert(items.KeysItems[i]).second) cost += std::max(0, items.PriceItems[i]);
    return cost;
}

bool CheckLists(const ItemRequirments& items, Check& check) {
    const int total = items.TotalRequired_Items;
    if (total < 0) {
        check.Error("TotalRequired_Items", fmt::format("a level cannot need {} items", total));
        return false;
    }
    const struct {
        const char* name;
        size_t size;
    } lists[] = {{"RequiredIcons", items.RequiredIcons.size()},
                 {"PriceItems", items.PriceItems.size()},
                 {"KeysItems", items.KeysItems.size()}};
    bool whole = true;
    for (const auto& list : lists)
        if (static_cast<int>(list.size) < total) {
            check.Error(list.name,
                        fmt::format("{} has {} of the {} items (TotalRequired_Items): the item "
                                    "panel stays unfilled, and only Home leaves it",
                                    list.name, list.size, total));
            whole = false;
        }
    return whole;
}

void CheckKeysAndPrices(const ItemRequirments& items, Check& check) {
    const size_t count = static_cast<size_t>(items.TotalRequired_Items);
    std::set<std::string> seen;
    for (size_t i = 0; i < count; ++i) {
        const std::string& key = items.KeysItems[i];
        const std::string field = fmt::format("KeysItems[{}]", i);
        if (key.empty())
            checks::Mistake(check, field,
                            "an item without a key: what it is cannot be remembered as owned "
                            "(give each item a key of its own, such as \"ItemFryingPan\")");
        else if (!seen.insert(key).second)
            checks::Mistake(check, field,
                            fmt::format("the key \"{}\" is the key of an item before it: buying "
                                        "one of them owns both",
                                        key));
        if (items.PriceItems[i] < 0)
            checks::Mistake(
                check, fmt::format("PriceItems[{}]", i),
                fmt::format("a price cannot be negative ({} coins)", items.PriceItems[i]));
    }
}

// The coins a player has at this level who played every level before it in order, from a fresh
// store, without videos, buying the items of each item level as it came.
void CheckPaidFor(const ItemRequirments& items, const checks::LevelOfObject& at, Check& check) {
    const GameManager& gm = *at.manager;
    std::set<std::string> owned;
    int coins = 0, spent = 0, played = 0;
    for (int m = 0; m <= at.mode; ++m) {
        const auto& records = gm.gameModes[static_cast<size_t>(m)].levels;
        const int last = m == at.mode ? at.level : static_cast<int>(records.size());
        for (int l = 0; l < last; ++l) {
            const engine::SceneObject* data = records[static_cast<size_t>(l)].levelsData.Get();
            if (const auto* before = data ? data->GetComponent<ItemRequirments>() : nullptr)
                spent += Buy(*before, owned);
            ++played;
        }
    }
    coins = played * kCoinsPerLevel - spent;
    const int cost = Buy(items, owned);
    if (cost <= coins) return;
    checks::Mistake(
        check, "PriceItems",
        fmt::format("the items of {} cost {} coins, and a player who plays the levels before it "
                    "in order from a fresh store has {} ({} level{} at {}{}): she cannot start it "
                    "without a video",
                    checks::Describe(at), cost, coins, played, played == 1 ? "" : "s",
                    kCoinsPerLevel,
                    spent ? fmt::format(", less {} for the items of earlier levels", spent)
                          : std::string()));
}

}  // namespace

ENGINE_REGISTER_CHECK(ItemRequirments, [](const ItemRequirments& items, Check& check) {
    if (!items.IsItemRequired) return;
    const bool whole = CheckLists(items, check);
    const auto level = checks::LevelOf(check.Scene(), items.Object());
    if (level) {
        const size_t slots = Slots(*level->manager);
        if (items.TotalRequired_Items > static_cast<int>(slots))
            check.Error("TotalRequired_Items",
                        fmt::format("the level needs {} items, and the item panel has {} slot{} "
                                    "(the game manager's BuyItems, ItemRequirmentTick, "
                                    "buy_Buttons and ItemRequirmentPrice): the panel stays "
                                    "unfilled, and only Home leaves it",
                                    items.TotalRequired_Items, slots, slots == 1 ? "" : "s"));
    }
    if (!whole) return;
    CheckKeysAndPrices(items, check);
    if (level) CheckPaidFor(items, *level, check);
});

}  // namespace game
