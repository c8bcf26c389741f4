#pragma once
// ItemRequirments: the items a level needs before play starts, on the level's data object. When
// the player confirms the instruction of a level that requires items, the game manager shows the
// item panel (GameManager.ItemRequirmentPop) instead of starting play; this component fills it
// before its first frame: item i of the level takes slot i of the panel (its icon BuyItems[i],
// owned mark ItemRequirmentTick[i], buy button buy_Buttons[i] and price ItemRequirmentPrice[i]).
// An item is bought with coins, or every item at once for one rewarded video
// ("ItemRequired_Reward"); the panel's done button (RuquirmentDon, bound to GameManager.StartOk)
// shows once every item is owned, and its video button (FreeButton) until then. Owned items are
// kept in the preference store, one key per item (value 1), so an item bought once stays owned
// for every later level and run.
//
// Purchases: the price is checked and taken in one step (ScoreManager::TrySpend), so coins still
// flying out of the wallet after one purchase cannot pay for a second. Too few coins gives the
// "Not Enough coins" popup, a video that is not available the "Video Not Available" popup; in
// both cases nothing is bought. A panel whose lists are shorter than TotalRequired_Items is left
// unfilled (the error names the list), and then buys nothing; its close button (which leaves for
// Home, authored on the panel) is the way out, as it is for a player who cannot pay.
//
// Lifecycle: a component owned by its level data object, filled in when that object is
// activated (before its first frame). The video callbacks hold a weak handle to it. It also
// writes 1 under "water" before its first frame.
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/sprite.hpp"

namespace game {

class GameManager;

class ItemRequirments : public engine::Component {
  public:
    bool IsItemRequired = false;
    int TotalRequired_Items = 0;
    std::vector<engine::Asset<engine::Sprite>> RequiredIcons;
    std::vector<int> PriceItems;
    std::vector<std::string> KeysItems;  // value 1 = owned

    // Fills the panel and wires its buttons.
    void UpdateUI();
    // Buys item `index` with coins (the click of buy button `index`).
    void Buywithcoins(int index);
    // Gets every item for a rewarded video (the click of FreeButton).
    void BuyFree();
    // Done button and video button by what is owned: CheckAllReadyBuy also marks each owned
    // item; CheckIfAllItemsBought only shows the done button once everything is owned.
    void CheckIfAllItemsBought();
    void CheckAllReadyBuy();

    // The coin balance last read.
    int TotalCoins() const { return totalCoins_; }
    // The panel was filled (its lists are long enough).
    bool Filled() const { return filled_; }

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(ItemRequirments, (),
                         (IsItemRequired, TotalRequired_Items, RequiredIcons, PriceItems, KeysItems,
                          UpdateUI, Buywithcoins, BuyFree, CheckIfAllItemsBought, CheckAllReadyBuy),
                         (), ())

  private:
    int Count() const;
    bool Owned(int index) const;
    bool AllOwned() const;
    // The panel is filled and `index` names one of its items; else says why not.
    bool Usable(int index, std::string_view what) const;
    void MarkOwned(int index);
    void ShowDone(bool done);

    int totalCoins_ = 0;
    bool filled_ = false;
};

}  // namespace game
