/*
 * Fills the game manager's item panel from the level's lists and sells the items, one at a time
 * for coins or all together for a rewarded video. OnStart runs UpdateUI, which measures every list
 * before it touches the panel and then sets filled_; both ways of buying refuse to run without
 * that flag. Ownership is read from the preference store through KeysItems, while MarkOwned and
 * ShowDone change only what is visible, so a purchase has to do both.
 */
#include "game/tasks/item_requirments.hpp"

#include <string>

#include "game/ads/watch_video.hpp"
#include "game/economy/score_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ItemRequirments);

namespace {

constexpr const char* kVideoPlacement = "ItemRequired_Reward";

GameManager* Manager() {
    return GameManager::Instance ? &*GameManager::Instance : nullptr;
}

template <class C>
void SetShown(const std::vector<engine::Ref<C>>& list, int index, bool shown) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    if (C* c = list[index].Get()) c->Object().SetActive(shown);
}

template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (C* c = component.Get()) c->Object().SetActive(shown);
}

}  // namespace

void ItemRequirments::OnStart() {
    auto& prefs = GetWorld().Prefs();
    totalCoins_ = prefs.GetInt(keys::TotalCoins, 0);
    prefs.SetInt(keys::water, 1);
    UpdateUI();
}

// A negative total counts as zero; without this, the cast to size_t in UpdateUI would turn -1 into
// a huge length.
int ItemRequirments::Count() const {
    return std::max(TotalRequired_Items, 0);
}

// The index is not checked here: callers stay below Count() and run only once UpdateUI has found
// KeysItems long enough.
bool ItemRequirments::Owned(int index) const {
    return GetWorld().Prefs().GetInt(KeysItems[index], 0) == 1;
}

// With no items the loop is skipped and the answer is true, so the done button shows at once.
bool ItemRequirments::AllOwned() const {
    for (int i = 0; i < Count(); ++i)
        if (!Owned(i)) return false;
    return true;
}

void ItemRequirments::UpdateUI() {
    // Cleared first, so that every early return below leaves the panel closed to purchases.
    filled_ = false;
    if (!IsItemRequired) return;
    GameManager* gm = Manager();
    auto& log = GetWorld().GetLog();
    if (!gm) {
        log.Error("[ItemRequirments] {}: there is no game manager; the item panel stays empty.",
                  Object().Path());
        return;
    }
    // Every list that item i reads, the owned marks among them.
    const std::pair<const char*, size_t> lists[] = {
        {"GameManager.BuyItems", gm->BuyItems.size()},
        {"GameManager.ItemRequirmentTick", gm->ItemRequirmentTick.size()},
        {"GameManager.buy_Buttons", gm->buy_Buttons.size()},
        {"GameManager.ItemRequirmentPrice", gm->ItemRequirmentPrice.size()},
        {"RequiredIcons", RequiredIcons.size()},
        {"PriceItems", PriceItems.size()},
        {"KeysItems", KeysItems.size()},
    };
    for (const auto& [name, size] : lists) {
        // With TotalRequired_Items at 3 and two entries in PriceItems, 2 >= 3 fails, the list is
        // logged and the panel stays untouched. Longer lists pass, and their extra entries are
        // ignored.
        if (size >= static_cast<size_t>(Count())) continue;
        log.Error("One or more arrays are shorter than TotalRequired_Items! {}: {} has {} of {}.",
                  Object().Path(), name, size, Count());
        return;
    }
    // Must be set before CheckAllReadyBuy below, which does nothing while it is false.
    filled_ = true;
    const engine::Ref<ItemRequirments> self(this);
    for (int i = 0; i < Count(); ++i) {
        if (engine::Image* icon = gm->BuyItems[i].Get()) {
            icon->Object().SetActive(true);
            icon->SetSprite(RequiredIcons[i]);
        }
        if (engine::Text* price = gm->ItemRequirmentPrice[i].Get())
            price->SetText(std::to_string(PriceItems[i]));
        if (engine::Button* buy = gm->buy_Buttons[i].Get()) {
            // Without this, a second UpdateUI would add another listener and one click would call
            // Buywithcoins twice.
            buy->onClick.RemoveAllListeners();
            buy->onClick.AddListener([self, i] {
                if (ItemRequirments* items = self.Get()) items->Buywithcoins(i);
            });
        }
    }
    if (engine::Button* free = gm->FreeButton.Get()) {
        free->onClick.RemoveAllListeners();
        free->onClick.AddListener([self] {
            if (ItemRequirments* items = self.Get()) items->BuyFree();
        });
    }
    CheckAllReadyBuy();
}

bool ItemRequirments::Usable(int index, std::string_view what) const {
    if (filled_ && index >= 0 && index < Count()) return true;
    GetWorld().GetLog().Warning("[ItemRequirments] {}: {} {}: {}; nothing is bought.",
                                Object().Path(), what, index,
                                filled_ ? "the level has no such item" : "the panel is not filled");
    return false;
}

void ItemRequirments::MarkOwned(int index) {
    GameManager* gm = Manager();
    if (!gm) return;
    SetShown(gm->buy_Buttons, index, false);
    SetShown(gm->ItemRequirmentTick, index, true);
}

void ItemRequirments::ShowDone(bool done) {
    GameManager* gm = Manager();
    if (!gm) return;
    SetShown(gm->FreeButton, !done);
    SetShown(gm->RuquirmentDon, done);
}

// Items not owned are left as they are, so their buy buttons and ticks must already be in the
// unowned state.
void ItemRequirments::CheckAllReadyBuy() {
    if (!filled_) return;
    for (int i = 0; i < Count(); ++i)
        if (Owned(i)) MarkOwned(i);
    ShowDone(AllOwned());
}

void ItemRequirments::CheckIfAllItemsBought() {
    if (filled_ && AllOwned()) ShowDone(true);
}

void ItemRequirments::Buywithcoins(int index) {
    if (!Usable(index, "item")) return;
    engine::World& world = GetWorld();
    // Read again because the balance may have changed since OnStart. With 120 coins and a price of
    // 150, the comparison below fails first and TrySpend is not called.
    totalCoins_ = world.Prefs().GetInt(keys::TotalCoins, 0);
    const int price = PriceItems[index];
    GameManager* gm = Manager();
    ScoreManager* wallet = ScoreManager::instance.Get();
    if (!wallet) {
        world.GetLog().Error("[ItemRequirments] No coin wallet in this scene; nothing is bought.");
        return;
    }
    // The check and the payment are one step, so coins still flying out of the wallet after
    // one purchase cannot pay for a second.
    if (totalCoins_ < price || !wallet->TrySpend(price)) {
        if (gm) gm->ShowNotEnoughCoins();
        return;
    }
    MarkOwned(index);
    // Reached only after the payment succeeded, and written before the check below, which reads
    // the keys back from the store.
    world.Prefs().SetInt(KeysItems[index], 1);
    CheckIfAllItemsBought();
}

void ItemRequirments::BuyFree() {
    if (!filled_) {
        GetWorld().GetLog().Warning(
            "[ItemRequirments] {}: the panel is not filled; no video is offered.", Object().Path());
        return;
    }
    const engine::Ref<ItemRequirments> self(this);
    WatchVideo::WatchRewardedVideo(
        kVideoPlacement,
        [self] {
            // The component may be gone when the video ends, and its key list with it, so the
            // handle is tested before use.
            ItemRequirments* items = self.Get();
            if (!items) return;
            auto& prefs = items->GetWorld().Prefs();
            for (int i = 0; i < items->Count(); ++i) {
                prefs.SetInt(items->KeysItems[i], 1);
                items->MarkOwned(i);
            }
            // No need to ask AllOwned: the loop has just written every key.
            items->ShowDone(true);
        },
        [] {
            if (GameManager* gm = Manager()) gm->ShowVideoNotAvailable();
        });
}

}  // namespace game
