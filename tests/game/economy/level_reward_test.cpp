// The timed reward pickups: the offer and its countdown, cancelling and walking away, each reward
// type's effect, permanent rewards and the level start that swaps them for their item, no video,
// and a video closed before its reward.
#include <string>

#include <nlohmann/json.hpp>

#include "../ads/ads_fixture.hpp"
#include "game/characters/player_animation_c.hpp"
#include "game/characters/player_input_controller_c.hpp"
#include "game/economy/check_reward_status.hpp"
#include "game/economy/level_reward.hpp"
#include "game/economy/reward_manager.hpp"
#include "game/economy/score_manager.hpp"
#include "game/economy/timer_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/scene_json.hpp"

namespace {

using game::LevelReward;
using nlohmann::json;
using testing_support::At;
using testing_support::Comp;
using testing_support::Obj;

// The shirt and the trousers start as Plain and change to different colours, so a reward that
// mixed the two up would be caught. Briefcase is the sprite that Pickup names as its icon.
const char* const kAssets = R"({"assets": [
  {"kind": "sprite", "name": "Briefcase", "size": [8, 8]},
  {"kind": "material", "name": "Plain", "color": [1, 1, 1, 1]},
  {"kind": "material", "name": "Red", "color": [1, 0, 0, 1]},
  {"kind": "material", "name": "Blue", "color": [0, 0, 1, 1]}]})";

// The RectTransform goes in first and the extra components follow in their given order. "more" has
// to be an array, since its elements are added one by one.
json Ui(const std::string& name, json more = json::array(), json children = json::array(),
        bool active = true) {
    json comps = {Comp("RectTransform")};
    for (auto& c : more)
        comps.push_back(c);
    return Obj(name, comps, children, active);
}

// A level: the floor, the player and a family member standing about (both tagged "Player"), a
// pickup with its trigger, its item and the objects it switches, the shared popups with the
// RewardManager and the TimerManager, the mystery box, glasses and headphones of a game manager,
// and a wallet.
json LevelScene(const json& pickup) {
    // The four popups start inactive, so seeing one means that the code under test opened it.
    // Watch and Cancel sit 600 units apart, so that a tap on one cannot land on the other. The
    // ring is of type Filled, since the countdown shows in its fillAmount.
    json canvas =
        Ui("Canvas", {Comp("Canvas")},
           {Ui("Offer", {Comp("Image")},
               {Ui("Text", {Comp("Text")}), Ui("Icon", {Comp("Image")}),
                Ui("Timer", {Comp("Text")}), Ui("Ring", {Comp("Image", {{"type", "Filled"}})}),
                Ui("Watch", {Comp("RectTransform", {{"anchoredPosition", {-300, -300}}}),
                             Comp("Image"), Comp("Button")}),
                Ui("Cancel", {Comp("RectTransform", {{"anchoredPosition", {300, -300}}}),
                              Comp("Image"), Comp("Button")})},
               false),
            Ui("NotAvailable", {Comp("Image")}, json::array(), false),
            Ui("Granted", {Comp("Image")}, {Ui("Text", {Comp("Text")})}, false),
            Ui("Loading", {Comp("Image")}, json::array(), false)});
    // The manager is wired to the popups by path, so renaming anything in the canvas above means
    // changing it here too. TimerManager shares the object with it.
    json rewards =
        Obj("Rewards", {Comp("RewardManager", {{"GetReward_Popup", "/Canvas/Offer"},
                                               {"VideoNotAvailable_Popup", "/Canvas/NotAvailable"},
                                               {"PostReward_Popup", "/Canvas/Granted"},
                                               {"LoadingAd", "/Canvas/Loading"},
                                               {"b_WatchVideo", "/Canvas/Offer/Watch"},
                                               {"b_Cancle", "/Canvas/Offer/Cancel"},
                                               {"PostRewardtext", "/Canvas/Granted/Text"},
                                               {"popuptxt", "/Canvas/Offer/Text"},
                                               {"ItemIcon", "/Canvas/Offer/Icon"},
                                               {"TimerTxt", "/Canvas/Offer/Timer"},
                                               {"TimerFill", "/Canvas/Offer/Ring"}}),
                        Comp("TimerManager")});
    // The player starts at z = -10, far outside the pickup's box around the origin, so loading the
    // level makes no offer by itself.
    json player = At(Obj("Player", {Comp("CharacterController", {{"center", {0, 1, 0}}}),
                                    Comp("PlayerInputControllerC"), Comp("PlayerAnimationC")}),
                     {0, 0, -10});
    player["tag"] = "Player";
    // The aunt carries the same tag as the player but is never made LevelPlayer, which lets a test
    // tell a check on the tag from a check on the character.
    json aunt =
        At(Obj("Aunt", {Comp("CharacterController", {{"center", {0, 1, 0}}})}), {8, 0, -10});
    aunt["tag"] = "Player";
    // What a reward shows starts hidden, and Off starts shown because OffItems hides it. The two
    // renderers start with the Plain material.
    json props =
        Obj("Props", json::array(),
            {Obj("Item", json::array(), json::array(), false),
             Obj("On", json::array(), json::array(), false), Obj("Off"),
             Obj("Gift", json::array(), json::array(), false),
             Obj("Glasses", json::array(), json::array(), false),
             Obj("Headphone", json::array(), json::array(), false),
             Obj("Shirt", {Comp("ShapeRenderer", {{"materials", {{{"material", "Plain"}}}}})}),
             Obj("Trousers", {Comp("ShapeRenderer", {{"materials", {{{"material", "Plain"}}}}})})});
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the characters stand.
    json floor = At(Obj("Floor", {Comp("BoxCollider", {{"size", {40, 1, 40}}})}), {0, -0.5f, 0});
    json gm = Obj("Manager", {Comp("GameManager", {{"MystryBox", "/Props/Gift"},
                                                   {"Glasses", "/Props/Glasses"},
                                                   {"Headphone", "/Props/Headphone"}})});
    return {{"objects",
             {floor, canvas, rewards, player, aunt, props, pickup, gm,
              Obj("Wallet", {Comp("ScoreManager")})}}};
}

// The caller gives the fields that matter to its test; the texts and the icon are set here and
// replace any passed in. The trigger reaches from -1 to 1 in x and z and from 0 to 2 in y.
json Pickup(json fields) {
    fields["Statement"] = "A briefcase full of coins!";
    fields["AfterStatement"] = "200 coins are yours.";
    fields["Icon"] = "Briefcase";
    return At(
        Obj("Pickup",
            {Comp("BoxCollider", {{"isTrigger", true}, {"size", {2, 2, 2}}, {"center", {0, 1, 0}}}),
             Comp("LevelReward", fields)}),
        {0, 0, 0});
}

// The usual course of a test is Load, WalkIn, WaitForTheGrant and then a look at popups, coins and
// log. The countdown, the ad request and the video run on stepped time, so each wait has to be
// long enough for the stage it checks.
class PickupTest : public ads_test::AdsTest {
  protected:
    PickupTest() {
        for (const auto& e : engine::content::LoadAssetText(world, kAssets, "assets.json"))
            ADD_FAILURE() << e.message;
        StartAds();
    }
    // The scene is built once and copied into the loader, which therefore does not depend on the
    // caller's fields when it runs. Calling Load again registers "Level" anew and starts a fresh
    // level, while the saved preferences stay unless the test deletes them.
    void Load(json fields) {
        const json scene = LevelScene(Pickup(std::move(fields)));
        world.Scenes().Register("Level", [scene](engine::World& w) {
            auto r = engine::content::LoadSceneText(w, scene.dump(), "level.json");
            if (!r.Ok()) ADD_FAILURE() << r.Report();
            return r.Ok();
        });
        // A failed ASSERT leaves Load before the lines below can use a manager that was not
        // loaded; the test that called it still goes on.
        ASSERT_TRUE(world.Scenes().LoadSceneNow("Level"));
        Step();
        // The manager comes with the scene, so this has to be set again after each load. A
        // character with the right tag who is not this one gets no offer.
        game::GameManager::Instance->LevelPlayer = &Obj("/Player");
    }
    // Within the fixture this name hides the JSON builder Obj, so scenes are put together in the
    // free functions above. The path has to exist, as the result is dereferenced unchecked; Shown
    // is the one to use for an object that may be gone.
    engine::SceneObject& Obj(const std::string& path) { return *world.FindByPath(path); }
    // A missing object counts as not shown, so a pickup that was destroyed and one that was
    // switched off read the same.
    bool Shown(const std::string& path) {
        engine::SceneObject* o = world.FindByPath(path);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        return Obj(path).GetComponent<engine::Text>()->GetText();
    }
    // The character is set just above the floor and given three steps, so that the trigger notices
    // the arrival or the departure before the test goes on.
    void Place(const char* who, float x, float z) {
        Obj(who).GetTransform().SetPosition({x, 0.05f, z});
        Step(3);
    }
    void WalkIn(const char* who = "/Player") { Place(who, 0, 0); }
    void WalkOut(const char* who = "/Player") { Place(who, 0, -10); }
    // The offer is up, the countdown has run out and the video has been asked for and watched.
    void WaitForTheGrant() {
        // The pickup's disappearance is the sign of the grant. The ASSERT ends only this helper,
        // so a test whose reward never came still runs its later checks and reports them as well.
        ASSERT_TRUE(StepUntil([&] { return !Shown("/Pickup"); }, 15.0)) << "never granted";
    }
    int Coins() { return world.Prefs().GetInt("TotalCoins"); }
};

TEST_F(PickupTest, StandingInThePickupCountsDownAndAsksForTheVideoByItself) {
    Load({{"rewardType", "Briefcase"}});
    WalkIn();
    ASSERT_TRUE(Shown("/Canvas/Offer"));
    EXPECT_EQ(TextOf("/Canvas/Offer/Text"), "A briefcase full of coins!");
    EXPECT_EQ(Obj("/Canvas/Offer/Icon").GetComponent<engine::Image>()->sprite.Name(), "Briefcase");
    EXPECT_EQ(TextOf("/Canvas/Offer/Timer"), "Showing Ad In 1");
    EXPECT_LT(Obj("/Canvas/Offer/Ring").GetComponent<engine::Image>()->fillAmount, 1.0f);
    // The stages lie a second apart: the line drops its number, then the countdown ends and the
    // loading panel comes up over the offer, and by the third second the offer has closed.
    StepFor(1.0);
    EXPECT_EQ(TextOf("/Canvas/Offer/Timer"), "Showing Ad");
    EXPECT_FALSE(Shown("/Canvas/Loading"));
    StepFor(1.0);  // the countdown has ended: the video is asked for
    EXPECT_TRUE(log.Contains("Timer ended in RewardManager!"));
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    EXPECT_TRUE(Shown("/Canvas/Offer"));
    StepFor(1.0);
    EXPECT_FALSE(Shown("/Canvas/Offer")) << "closed as the video is asked for";
    WaitForTheGrant();
    EXPECT_FALSE(Shown("/Canvas/Loading"));
    EXPECT_TRUE(Shown("/Canvas/Granted"));
    EXPECT_EQ(TextOf("/Canvas/Granted/Text"), "200 coins are yours.");
    EXPECT_TRUE(log.Contains("Reward Granted"));
    // The event name is the reward type with "_Reward", as Placement builds it, followed by
    // "_M1_L1".
    EXPECT_EQ(Analytics().Count("Briefcase_Reward_M1_L1"), 1);
    // The coins are not in the total at the moment of the grant, so the wallet is read a little
    // later.
    StepFor(0.4);
    EXPECT_EQ(Coins(), 200);
}

TEST_F(PickupTest, CancellingOrWalkingAwayStopsTheRequestAndTheWatchButtonAsksAtOnce) {
    Load({{"rewardType", "_2XReward"}});
    WalkIn();
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/Offer/Cancel"));
    // The countdown takes about 2 s, so a wait of 3 s would show a request that the cancel had
    // failed to stop. The timer text alone cannot tell, as it runs on either way.
    StepFor(3.0);
    EXPECT_FALSE(Shown("/Canvas/Loading")) << "cancelled: nothing is asked for";
    EXPECT_EQ(TextOf("/Canvas/Offer/Timer"), "Showing Ad") << "the countdown line runs on";

    WalkOut();
    EXPECT_FALSE(Shown("/Canvas/Offer"));
    // The second visit matters because the first was already cancelled: here leaving is the one
    // thing that can stop the request.
    WalkIn();
    WalkOut();
    StepFor(3.0);
    EXPECT_FALSE(Shown("/Canvas/Loading")) << "walked away: nothing is asked for";

    // Someone else tagged "Player" who is not the level's player does not pick it up.
    WalkIn("/Aunt");
    EXPECT_FALSE(Shown("/Canvas/Offer"));
    WalkOut("/Aunt");

    WalkIn();
    ASSERT_TRUE(engine::ui::ClickByPath(world, "/Canvas/Offer/Watch"));
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    engine::ui::ClickByPath(world, "/Canvas/Offer/Watch");  // a second tap asks for nothing more
    WaitForTheGrant();
    StepFor(3.0);  // the countdown's end comes after the tap: nothing more either
    // One _2XReward pays 500, so a second request from the extra tap or from the countdown's end
    // would show as 1000 coins or as a second event.
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Analytics().Count("_2XReward_Reward_M1_L1"), 1);
}

TEST_F(PickupTest, EachRewardTypeGrantsItsRewardAndThePickupGoes) {
    struct Case {
        const char* type;
        int coins;
        const char* shown;  // an object the reward shows, or nullptr
        // Whether the granted popup is up at the end; for the box, the wheel and the two coin
        // types it is not.
        bool afterPopup;
    };
    const Case cases[] = {
        {"_2XReward", 500, nullptr, true},
        {"Briefcase", 200, nullptr, true},
        {"MistryBox", 0, "/Props/Gift", false},
        {"Glasses", 0, "/Props/Glasses", true},
        {"HeadPhone", 0, "/Props/Headphone", true},
        {"ItemsReward", 0, "/Props/On", true},
        {"SpinWheel", 0, nullptr, false},
        {"CoinCage", 0, nullptr, false},
        {"CoinX", 0, nullptr, false},
        {"RuningSpeed", 0, nullptr, true},
        {"DressChange", 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Coins, saved rewards and log lines would otherwise carry over from the previous type:
        // the 500 of _2XReward would turn the briefcase's 200 into 700.
        world.Prefs().DeleteAll();
        log.Clear();
        // Each type is given the fields of all the others, so a reward that also set off another
        // type's effect on the player or the clothes would be noticed. ItemKey and Permanentitem
        // are left out, as the permanent case has its own test.
        Load({{"rewardType", c.type},
              {"Item", "/Props/Item"},
              {"OnItems", {"/Props/On"}},
              {"OffItems", {"/Props/Off"}},
              {"shirt", "/Props/Shirt"},
              {"ShirtMaterial", "Red"},
              {"Fark", "/Props/Trousers"},
              {"FarkMaterial", "Blue"}});
        EXPECT_EQ(LevelReward::Placement(Obj("/Pickup").GetComponent<LevelReward>()->rewardType),
                  std::string(c.type) + "_Reward");
        WalkIn();
        WaitForTheGrant();
        StepFor(0.4);
        EXPECT_EQ(Coins(), c.coins);
        if (c.shown) {
            EXPECT_TRUE(Shown(c.shown));
        }
        EXPECT_EQ(Shown("/Canvas/Granted"), c.afterPopup);
        EXPECT_TRUE(Shown("/Props/Item")) << "the item shows for every type";
        EXPECT_FALSE(Shown("/Props/Off"));
        EXPECT_TRUE(log.Contains("Reward Granted"));
        EXPECT_EQ(world.Prefs().HasKey(""), false);
        auto* input = Obj("/Player").GetComponent<game::PlayerInputControllerC>();
        auto* anim = Obj("/Player").GetComponent<game::PlayerAnimationC>();
        // Only RuningSpeed touches the player: the sprint speed reads 6 and race is set, while for
        // the other types the speed stays at 12 and race stays off.
        const bool run = std::string(c.type) == "RuningSpeed";
        EXPECT_EQ(input->sprintSpeed, run ? 6.0f : 12.0f);
        EXPECT_EQ(anim->race, run);
        // The same two checks serve each type, so the clothes are also shown to stay Plain when
        // the reward is not a dress.
        const bool dress = std::string(c.type) == "DressChange";
        EXPECT_EQ(
            Obj("/Props/Shirt").GetComponent<engine::ShapeRenderer>()->SharedMaterial(0)->name,
            dress ? "Red" : "Plain");
        EXPECT_EQ(
            Obj("/Props/Trousers").GetComponent<engine::ShapeRenderer>()->SharedMaterial(0)->name,
            dress ? "Blue" : "Plain");
    }
}

TEST_F(PickupTest, APermanentRewardIsRememberedAndLaterPlaysStartWithItsItem) {
    const json fields = {{"rewardType", "PetCat"},
                         {"Permanentitem", true},
                         {"ItemKey", "CatAdopted"},
                         {"Item", "/Props/Item"}};
    // The item is hidden on the first load because nothing is saved yet. The grant then stores 1
    // under the ItemKey.
    Load(fields);
    EXPECT_FALSE(Shown("/Props/Item"));
    WalkIn();
    WaitForTheGrant();
    EXPECT_EQ(world.Prefs().GetInt("CatAdopted"), 1);

    // No preferences are deleted in between, so the saved 1 is what makes the pickup give way to
    // its item, with nobody walking in.
    Load(fields);  // the level again
    EXPECT_TRUE(Shown("/Props/Item"));
    EXPECT_FALSE(Shown("/Pickup"));
}

TEST_F(PickupTest, WithoutAVideoThePickupStaysForAnotherTry) {
    Load({{"rewardType", "Briefcase"}});
    // Both lines are needed: the first drops the video that is already loaded, the second keeps
    // the network from supplying another.
    game::AdManager::Instance->rewardedAd.Set(nullptr);
    Network().Configure(engine::AdNetworkSettings::NoFill());
    WalkIn();
    StepFor(3.2);
    EXPECT_TRUE(Shown("/Canvas/NotAvailable"));
    EXPECT_FALSE(Shown("/Canvas/Loading"));
    EXPECT_TRUE(Shown("/Pickup"));
    EXPECT_EQ(Coins(), 0);

    // The next time a video is there.
    Obj("/Canvas/NotAvailable").SetActive(false);
    Network().Configure(ads_test::TestNetwork());
    game::AdManager::Instance->LoadRewarded();
    StepFor(1.0);
    WalkOut();
    WalkIn();
    WaitForTheGrant();
    StepFor(0.4);
    EXPECT_EQ(Coins(), 200);
}

TEST_F(PickupTest, AVideoClosedBeforeItsRewardTakesTheLoadingPanelDown) {
    Load({{"rewardType", "Briefcase"}});
    engine::AdNetworkSettings early = ads_test::TestNetwork();
    // A rate of 1 makes each video close early, so the outcome does not depend on chance.
    early.earlyCloseRate = 1.0;
    Network().Configure(early);
    WalkIn();
    StepFor(3.1);
    // The panel has to be seen up first, or the wait for it to go down would succeed without a
    // video ever having been asked for.
    ASSERT_TRUE(Shown("/Canvas/Loading"));
    ASSERT_TRUE(StepUntil([&] { return !Shown("/Canvas/Loading"); }, 10.0))
        << "the loading panel stayed up";
    EXPECT_TRUE(log.Contains("ended without its reward"));
    // A video that closed early is kept apart from having none to show: the log tells of it, this
    // popup stays down and the pickup remains.
    EXPECT_FALSE(Shown("/Canvas/NotAvailable"));
    EXPECT_TRUE(Shown("/Pickup"));
    EXPECT_EQ(Coins(), 0);

    // It can be tried again.
    Network().Configure(ads_test::TestNetwork());
    StepFor(1.0);
    WalkOut();
    WalkIn();
    WaitForTheGrant();
    StepFor(0.4);
    EXPECT_EQ(Coins(), 200);
}

// The level start swaps an earned permanent pickup for its item.
TEST_F(PickupTest, CheckRewardStatusShowsTheEarnedItemInsteadOfThePickup) {
    for (const bool earned : {false, true}) {
        SCOPED_TRACE(earned);
        world.Prefs().DeleteAll();
        if (earned) world.Prefs().SetInt("CatAdopted", 1);
        // The pickup is given no Item, so it has no link to /Props/Item and cannot show it by
        // itself. The key stands in the pickup's ItemKey alone; the check below is handed just the
        // two objects.
        Load({{"rewardType", "PetCat"}, {"ItemKey", "CatAdopted"}});
        engine::SceneObject& check = world.CreateObject("Check");
        // The object stays inactive until Reward and CheckPoint are set, so that the check does
        // not run with empty fields when the component is added.
        check.SetActive(false);
        auto* status = check.AddComponent<game::CheckRewardStatus>();
        status->Reward = &Obj("/Props/Item");
        status->CheckPoint = &Obj("/Pickup");
        // With the item hidden from the start and the pickup hidden here, whichever of the two is
        // visible afterwards was shown by the check: the item if earned, the pickup if not.
        Obj("/Pickup").SetActive(false);
        check.SetActive(true);
        Step();
        EXPECT_EQ(Shown("/Props/Item"), earned);
        EXPECT_EQ(Shown("/Pickup"), !earned);
    }
}

}  // namespace
