// The item panel of a level that requires items, on the flow tests' gameplay scene with a panel
// of two slots: what it shows for what is owned, buying with coins, the purchases the wallet
// cannot cover, one video for every item, and a level whose lists are too short for its items.
#include "game/ads/ad_manager.hpp"
#include "game/flow/flow_fixture.hpp"
#include "game/flow/game_manager.hpp"
#include "game/tasks/item_requirments.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/scene_json.hpp"

using nlohmann::json;

namespace flow_test {
namespace {

using testing_support::Comp;
json Node(const std::string& name, json components, json children = json::array(),
          bool active = true) {
    return testing_support::Obj(name, std::move(components), std::move(children), active);
}

constexpr const char* kPop = "/UI/ItemPop";

// Extends the flow tests' scene with a two-slot item panel and makes mode 0 level 0 require two
// items. The constructor only edits the scene's JSON, so a test that wants other prices or lists
// must change them before it calls Open.
class ItemPanelTest : public FlowTest {
  protected:
    ItemPanelTest() {
        const char* sprites = R"({"assets": [{"kind": "sprite", "name": "Pan", "size": [64, 64]},
                                              {"kind": "sprite", "name": "Basket", "size": [64, 64]}]})";
        // Registers the two sprites that RequiredIcons names below. Each load error is reported as
        // a failure of the test.
        for (const auto& e : engine::content::LoadAssetText(world, sprites, "item_sprites.json"))
            ADD_FAILURE() << e.message;
        json slots = json::array();
        // The manager's four lists run in parallel: entry i of each must belong to slot i. For i =
        // 1 they hold "/UI/ItemPop/Item1" and its "/Tick", "/Buy" and "/Price" children.
        for (int i = 0; i < 2; ++i) {
            const std::string slot = std::string(kPop) + "/Item" + std::to_string(i);
            // The slot and its tick start inactive, so when a test finds one active, the game
            // switched it on.
            slots.push_back(Node("Item" + std::to_string(i), {Comp("Image")},
                                 {Node("Price", {Comp("Text")}), Node("Buy", {Comp("Button")}),
                                  Node("Tick", {Comp("Image")}, {}, false)},
                                 false));
            Manager()["BuyItems"].push_back(slot);
            Manager()["ItemRequirmentTick"].push_back(slot + "/Tick");
            Manager()["buy_Buttons"].push_back(slot + "/Buy");
            Manager()["ItemRequirmentPrice"].push_back(slot + "/Price");
        }
        // Wires the Done button to GameManager.StartOk, which is how the level begins once the
        // items are owned.
        const json done = {
            {"onClick",
             {{{"object", "/Manager"}, {"component", "GameManager"}, {"method", "StartOk"}}}}};
        slots.push_back(Node("Free", {Comp("Button")}));
        slots.push_back(Node("Done", {Comp("Button", done)}, {}, false));
        Manager()["FreeButton"] = std::string(kPop) + "/Free";
        Manager()["RuquirmentDon"] = std::string(kPop) + "/Done";
        // The loops take references because the children have to be written into the scene itself;
        // copies would leave the panel empty.
        for (json& o : scene["objects"])
            if (o["name"] == "UI")
                for (json& child : o["children"])
                    if (child["name"] == "ItemPop") child["children"] = slots;
        // The three lists are indexed by item as well: item 1 has the icon "Basket", costs 300 and
        // is recorded as owned under "ItemBasket".
        ItemRequirmentsFields(0, 0) = {{"IsItemRequired", true},
                                       {"TotalRequired_Items", 2},
                                       {"RequiredIcons", {"Pan", "Basket"}},
                                       {"PriceItems", {200, 300}},
                                       {"KeysItems", {"ItemPan", "ItemBasket"}}};
    }
    // Starts mode 0 level 0 with `coins` and presses the instruction's OK.
    void Open(int coins) {
        world.Prefs().SetInt("TotalCoins", coins);
        StartLevel(0, 0);
        // Gives the instruction time to come up before its OK is pressed.
        StepFor(1.3);
        ASSERT_TRUE(Press("/UI/Instruction/Ok"));
        ASSERT_TRUE(Active(kPop));
    }
    // Slot(1, "Buy") gives "/UI/ItemPop/Item1/Buy", and Slot(1) gives the slot itself.
    std::string Slot(int i, const std::string& part = "") {
        return std::string(kPop) + "/Item" + std::to_string(i) + (part.empty() ? "" : "/" + part);
    }
    // Needs both signs of ownership on screen, the tick shown and the buy button gone. The stored
    // key is checked separately by the tests.
    bool Owned(int i) { return Active(Slot(i, "Tick")) && !Active(Slot(i, "Buy")); }
    // Reads the stored balance, which follows a purchase with a short delay, so the tests step 0.4
    // seconds before comparing it.
    int Coins() { return world.Prefs().GetInt("TotalCoins"); }
    // An empty string means that no popup is showing, since the heading's text is read only while
    // the popup is active.
    std::string Heading() {
        return Active("/UI/Popup")
                   ? Obj("/UI/Popup/Heading").GetComponent<engine::Text>()->GetText()
                   : std::string();
    }
    game::ItemRequirments& Items() {
        return *Obj("/Levels/M0L0").GetComponent<game::ItemRequirments>();
    }
};

TEST_F(ItemPanelTest, ThePanelShowsTheItemsAndOffersTheVideoUntilAllAreOwned) {
    struct Case {
        int pan, basket;
    };
    // The level is opened afresh for each state, with the ownership keys written before the panel
    // is filled.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "owned " << c.pan << c.basket);
        world.Prefs().SetInt("ItemPan", c.pan);
        world.Prefs().SetInt("ItemBasket", c.basket);
        Open(0);
        EXPECT_EQ(world.Prefs().GetInt("water"), 1);
        EXPECT_EQ(Obj(Slot(0)).GetComponent<engine::Image>()->GetSprite().Name(), "Pan");
        EXPECT_EQ(Obj(Slot(1)).GetComponent<engine::Image>()->GetSprite().Name(), "Basket");
        EXPECT_EQ(Obj(Slot(1, "Price")).GetComponent<engine::Text>()->GetText(), "300");
        EXPECT_EQ(Owned(0), c.pan == 1);
        EXPECT_EQ(Owned(1), c.basket == 1);
        const bool all = c.pan == 1 && c.basket == 1;
        EXPECT_EQ(Active(std::string(kPop) + "/Done"), all);
        EXPECT_EQ(Active(std::string(kPop) + "/Free"), !all);
        // Play has not begun even when everything is owned, because the player still has to press
        // Done.
        EXPECT_FALSE(Gm().InLevel());
    }
}

TEST_F(ItemPanelTest, BuyingWithCoinsTakesThePriceAndTheLastOneShowsTheDoneButton) {
    Open(600);
    ASSERT_TRUE(Press(Slot(0, "Buy")));
    EXPECT_TRUE(Owned(0));
    EXPECT_EQ(world.Prefs().GetInt("ItemPan"), 1);
    EXPECT_TRUE(Active(std::string(kPop) + "/Free"));
    EXPECT_FALSE(Active(std::string(kPop) + "/Done"));
    StepFor(0.4);
    // Ownership was checked straight after the press, while the coins are checked after the delay:
    // 600 - 200 = 400, and later 400 - 300 = 100.
    EXPECT_EQ(Coins(), 400);
    ASSERT_TRUE(Press(Slot(1, "Buy")));
    EXPECT_TRUE(Owned(1));
    EXPECT_FALSE(Active(std::string(kPop) + "/Free"));
    ASSERT_TRUE(Active(std::string(kPop) + "/Done"));
    StepFor(0.4);
    EXPECT_EQ(Coins(), 100);
    // Done calls StartOk, which now enters the level and closes the panel, as both items are
    // owned.
    ASSERT_TRUE(Press(std::string(kPop) + "/Done"));
    EXPECT_TRUE(Gm().InLevel());
    EXPECT_FALSE(Active(kPop));
}

TEST_F(ItemPanelTest, APurchaseTheWalletCannotCoverIsRefused) {
    // Too few coins: the popup, and nothing bought.
    ItemRequirmentsFields(0, 0)["PriceItems"] = {0, 300};
    // 250 coins fall short of the 300 for item 1, while item 0 costs nothing.
    Open(250);
    ASSERT_TRUE(Press(Slot(1, "Buy")));
    EXPECT_EQ(Heading(), "Not Enough coins");
    EXPECT_FALSE(Owned(1));
    EXPECT_EQ(world.Prefs().GetInt("ItemBasket"), 0);
    // A price of 0 is always paid, without coins.
    ASSERT_TRUE(Press(Slot(0, "Buy")));
    EXPECT_TRUE(Owned(0));
    StepFor(0.4);
    EXPECT_EQ(Coins(), 250);

    // Two quick purchases that the balance covers only once: the coins of the first are still
    // on their way out of the wallet when the second is tapped.
    world.Prefs().DeleteAll();
    // The wipe above also cleared the ownership of item 0, which would otherwise still count as
    // bought.
    ItemRequirmentsFields(0, 0)["PriceItems"] = {300, 300};
    Open(400);
    ASSERT_TRUE(Press(Slot(0, "Buy")));
    // No frame runs between the two presses, so the stored balance may still read 400. The check
    // has to count the 300 already promised, leaving 100, or the second item would pass too.
    ASSERT_TRUE(Press(Slot(1, "Buy")));
    EXPECT_TRUE(Owned(0));
    EXPECT_FALSE(Owned(1));
    EXPECT_EQ(Heading(), "Not Enough coins");
    StepFor(0.4);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(world.Prefs().GetInt("ItemBasket"), 0);
}

TEST_F(ItemPanelTest, OneVideoGetsEveryItem) {
    // With no ad to fill the request, the button must give the popup and leave the items unowned.
    world.Get<engine::AdNetwork>().Configure(engine::AdNetworkSettings::NoFill());
    Open(0);
    ASSERT_TRUE(Press(std::string(kPop) + "/Free"));
    EXPECT_EQ(Heading(), "Video Not Available");
    EXPECT_FALSE(Owned(0));

    world.Get<engine::AdNetwork>().Configure(engine::AdNetworkSettings::Filled());
    world.Prefs().DeleteAll();
    Open(0);
    game::AdManager& ads = *game::AdManager::Instance;
    // The handle may be empty before a load finishes, so it is tested before the ad is asked
    // whether it can show.
    const auto ready = [&] {
        auto ad = ads.rewardedAd.Get();
        return ad && ad->CanShowAd();
    };
    // Requests an ad only if none is ready yet, then waits up to 2 seconds for one.
    if (!ready()) ads.LoadRewarded();
    ASSERT_TRUE(StepUntil(ready, 2.0));
    ASSERT_TRUE(Press(std::string(kPop) + "/Free"));
    // The items arrive when the video has paid out, not on the press, so the test waits for the
    // Done button to appear.
    ASSERT_TRUE(StepUntil([&] { return Active(std::string(kPop) + "/Done"); }, 10.0));
    EXPECT_TRUE(Owned(0));
    EXPECT_TRUE(Owned(1));
    EXPECT_FALSE(Active(std::string(kPop) + "/Free"));
    EXPECT_EQ(world.Prefs().GetInt("ItemPan"), 1);
    EXPECT_EQ(world.Prefs().GetInt("ItemBasket"), 1);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(ItemPanelTest, ListsShorterThanTheItemsLeaveThePanelEmptyAndBuyNothing) {
    // One tick is left for two items, which breaks the parallel lists.
    Manager()["ItemRequirmentTick"].erase(1);
    Open(1000);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "One or more arrays are shorter than TotalRequired_Items! "
                             "/Levels/M0L0: GameManager.ItemRequirmentTick has 1 of 2."));
    EXPECT_FALSE(Items().Filled());
    EXPECT_FALSE(Active(Slot(0)));
    // The purchases are called on the component directly because the slots are not shown. Both
    // must do nothing while the panel is unfilled.
    Items().Buywithcoins(0);
    Items().BuyFree();
    EXPECT_EQ(world.Prefs().GetInt("ItemPan"), 0);
    EXPECT_FALSE(Active(std::string(kPop) + "/Done"));
    EXPECT_EQ(Heading(), "");

    // On a filled panel, an index past its items buys nothing either.
    Manager()["ItemRequirmentTick"].push_back(Slot(1, "Tick"));
    Open(1000);
    ASSERT_TRUE(Items().Filled());
    // Valid items are 0 and 1, so 2 and -1 lie just outside at either end, and the balance must
    // stay at 1000 although it would cover any price here.
    Items().Buywithcoins(2);
    Items().Buywithcoins(-1);
    EXPECT_TRUE(log.Contains("item 2: the level has no such item; nothing is bought."));
    StepFor(0.4);
    EXPECT_EQ(Coins(), 1000);
}

}  // namespace
}  // namespace flow_test
