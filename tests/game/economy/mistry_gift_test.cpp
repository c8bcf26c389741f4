// The mystery gift: the pick, the flip and the reveal, the deal, the grants, a new deal on each
// opening, and lists of unequal lengths.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/economy/mistry_gift.hpp"
#include "game/economy/score_manager.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/ui/click_by_path.hpp"
#include "support/scene_json.hpp"
#include "support/world_fixture.hpp"

namespace {

using nlohmann::json;
using testing_support::Comp;
using testing_support::Obj;

// Each sprite has its own name because Picture() reads that name to tell which reward a box shows.
// The names have to match the rewardSprite and questionMarkSprite strings in GiftScene.
const char* const kSprites = R"({"assets": [
  {"kind": "sprite", "name": "Question", "size": [8, 8]},
  {"kind": "sprite", "name": "R500", "size": [8, 8]},
  {"kind": "sprite", "name": "R1000", "size": [8, 8]},
  {"kind": "sprite", "name": "R0", "size": [8, 8]}]})";

// Three boxes (or `boxes`), a picture on each of the first `images`, the rewards "500", "1000"
// and "0", the result panel and a wallet.
json GiftScene(int boxes, int images) {
    json buttons = json::array(), pictures = json::array(), children = json::array();
    for (int i = 0; i < boxes; ++i) {
        const std::string box = "Box" + std::to_string(i);
        // The boxes stand 300 apart, at x = -300, 0 and 300 for three, and a fourth goes to 600.
        // The picture covers part of its box, so it is no raycast target and leaves the click to
        // the button beneath.
        children.push_back(Obj(box,
                               {Comp("RectTransform", {{"anchoredPosition", {-300 + 300 * i, 0}}}),
                                Comp("Image"), Comp("Button")},
                               {Obj("Picture", {Comp("RectTransform", {{"sizeDelta", {10, 10}}}),
                                                Comp("Image", {{"raycastTarget", false}})})}));
        buttons.push_back("/Canvas/Gift/Boxes/" + box);
        // A box past `images` still has its Picture child and is only left out of the list.
        // GiftScene(4, 2) therefore gives four buttons, two pictures and three rewards.
        if (i < images) pictures.push_back("/Canvas/Gift/Boxes/" + box + "/Picture");
    }
    json gift = Obj("Gift",
                    {Comp("RectTransform"),
                     Comp("MistryGift", {{"mysteryButtons", buttons},
                                         {"rewardImages", pictures},
                                         {"rewards",
                                          {{{"rewardType", "500"}, {"rewardSprite", "R500"}},
                                           {{"rewardType", "1000"}, {"rewardSprite", "R1000"}},
                                           {{"rewardType", "0"}, {"rewardSprite", "R0"}}}},
                                         {"questionMarkSprite", "Question"},
                                         {"Popup", "/Canvas/Gift/Boxes"},
                                         {"CompletePopup", "/Canvas/Gift/Result"},
                                         {"Popup_txt", "/Canvas/Gift/Result/Text"}})},
                    {Obj("Boxes", {Comp("RectTransform"), Comp("Image")}, children),
                     Obj("Result", {Comp("RectTransform"), Comp("Image")},
                         {Obj("Text", {Comp("RectTransform"), Comp("Text")})}, false)},
                    false);
    json canvas = Obj("Canvas", {Comp("RectTransform"), Comp("Canvas")}, {gift});
    return {{"objects", {canvas, Obj("Wallet", {Comp("ScoreManager")})}}};
}

class GiftTest : public testing_support::WorldTest {
  protected:
    GiftTest() {
        for (const auto& e : engine::content::LoadAssetText(world, kSprites, "sprites.json"))
            ADD_FAILURE() << e.message;
    }
    // Goes through the scene registry and then through Open(), so the gift is already open on
    // return. The lambda copies both counts because the registry holds on to it after this call
    // has ended.
    game::MistryGift& Load(int boxes = 3, int images = 3) {
        world.Scenes().Register("Level", [boxes, images](engine::World& w) {
            auto r = engine::content::LoadSceneText(w, GiftScene(boxes, images).dump(), "g.json");
            if (!r.Ok()) ADD_FAILURE() << r.Report();
            return r.Ok();
        });
        EXPECT_TRUE(world.Scenes().LoadSceneNow("Level"));
        Step();
        return Open();
    }
    // Switching off first makes this a real opening even when the gift is already open. The object
    // itself stays, so a reference from an earlier Load() remains good. The scene must be loaded
    // before the call.
    game::MistryGift& Open() {
        engine::SceneObject& gift = *world.FindByPath("/Canvas/Gift");
        gift.SetActive(false);
        gift.SetActive(true);
        Step();
        return *gift.GetComponent<game::MistryGift>();
    }
    // Built piece by piece: g++ 12 warns (-Warray-bounds, wrongly) about "..." + std::string&&.
    static std::string Box(int box) {
        std::string path = "/Canvas/Gift/Boxes/Box";
        path += std::to_string(box);
        return path;
    }
    std::string Picture(int box) {
        const auto* image = world.FindByPath(Box(box) + "/Picture")->GetComponent<engine::Image>();
        return image->sprite ? image->sprite.Name() : "";
    }
    // Clicks through the UI, so the result tells whether the button took the click.
    // OnMysteryBoxClicked, called directly in other tests, skips that stage.
    bool Pick(int box) { return bool(engine::ui::ClickByPath(world, Box(box))); }
    bool Shown(const char* path) { return world.FindByPath(path)->ActiveInHierarchy(); }
    std::string Message() {
        return world.FindByPath("/Canvas/Gift/Result/Text")
            ->GetComponent<engine::Text>()
            ->GetText();
    }
    int Coins() { return world.Prefs().GetInt("TotalCoins"); }
};

// Repeats the pairs of GiftScene's rewards. A type that is not listed makes at() throw, which
// fails the test.
const std::map<std::string, std::string> kSpriteOf{{"500", "R500"}, {"1000", "R1000"}, {"0", "R0"}};

// The checks follow one clock that starts at the pick: 0.2 s in mid flip, 0.3 s past half way,
// 0.55 s with every box up, 1.55 s with the result shown and 1.95 s with the coins counted.
TEST_F(GiftTest, ThePickedBoxFlipsThenAllTurnFaceUpAndItsRewardIsGrantedASecondLater) {
    game::MistryGift& gift = Load();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Picture(i), "Question");
    ASSERT_TRUE(Pick(1));
    // Fatal on purpose, because the lines below index the deal.
    ASSERT_EQ(gift.Dealt().size(), 3u);
    // The deal is random, so the winning type is copied here and every later expectation is looked
    // up by it. The test holds for any of the three rewards.
    const std::string won = gift.Dealt()[1].rewardType;
    Pick(0);  // a second pick changes nothing: no new deal, no second flip
    EXPECT_EQ(gift.Dealt()[1].rewardType, won);
    StepFor(0.2);
    // Box0 was clicked second. An angle of 0 here shows that the click started no flip of its own.
    EXPECT_FLOAT_EQ(
        world.FindByPath("/Canvas/Gift/Boxes/Box0")->GetTransform().LocalEulerAngles().y, 0.0f);
    EXPECT_EQ(Picture(1), "Question") << "still turning over";
    const float turned =
        world.FindByPath("/Canvas/Gift/Boxes/Box1")->GetTransform().LocalEulerAngles().y;
    // Past 45 degrees but with the question mark still on: the picture may change only once the
    // box is edge on.
    EXPECT_GT(turned, 45.0f);
    StepFor(0.1);
    EXPECT_EQ(Picture(1), kSpriteOf.at(won)) << "half way round, it shows its reward";
    EXPECT_EQ(Picture(0), "Question");
    StepFor(0.25);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Picture(i), kSpriteOf.at(gift.Dealt()[i].rewardType));
    EXPECT_TRUE(log.Contains("Player selected: " + won));
    EXPECT_FALSE(Shown("/Canvas/Gift/Result"));
    StepFor(1.0);
    EXPECT_TRUE(Shown("/Canvas/Gift/Result"));
    StepFor(0.4);  // the coins land
    // Coins and message for each possible win. The "0" reward leaves the balance at 0 and has a
    // message of its own.
    const std::map<std::string, std::pair<int, std::string>> grants{
        {"500", {500, "You have got 500 coins."}},
        {"1000", {1000, "You have got 1000 coins."}},
        {"0", {0, "Oops! See you next time."}}};
    EXPECT_EQ(Coins(), grants.at(won).first);
    EXPECT_EQ(Message(), grants.at(won).second);
    EXPECT_FALSE(Shown("/Canvas/Gift/Boxes")) << "coins and nothing close the boxes";

    // Opened again: every box face down, and a new pick.
    Open();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Picture(i), "Question");
    EXPECT_TRUE(Shown("/Canvas/Gift/Boxes"));
    EXPECT_FALSE(Shown("/Canvas/Gift/Result"));
    EXPECT_EQ(Message(), "");
    EXPECT_FALSE(gift.IsRevealed());
    EXPECT_TRUE(Pick(2));
    EXPECT_TRUE(gift.IsRevealed());
}

// A fair deal puts each reward in each box about 600 / 3 = 200 times. The limits allow 141 to 259,
// and one standard deviation is about 11.5, so a fair deal practically never fails.
TEST_F(GiftTest, EachBoxGetsEachRewardAboutEquallyOften) {
    game::MistryGift& gift = Load();
    std::map<std::pair<int, std::string>, int> dealt;
    constexpr int kDeals = 600;
    for (int n = 0; n < kDeals; ++n) {
        // A second pick in the same opening deals nothing new, so each round needs an opening of
        // its own.
        Open();
        // The picked box rotates, so a deal that favoured the picked box would not go unnoticed
        // behind a fixed choice.
        gift.OnMysteryBoxClicked(n % 3);
        for (int i = 0; i < 3; ++i)
            ++dealt[{i, gift.Dealt()[i].rewardType}];
    }
    for (int i = 0; i < 3; ++i)
        for (const char* type : {"500", "1000", "0"}) {
            // A pair that was never dealt is created here with a count of 0 and then fails the
            // lower limit.
            const int count = dealt[{i, type}];
            EXPECT_GT(count, kDeals / 3 - 60) << "box " << i << " " << type;
            EXPECT_LT(count, kDeals / 3 + 60) << "box " << i << " " << type;
        }
}

TEST_F(GiftTest, OnlyTheBoxesEveryListCoversCanBePicked) {
    // Cleared before loading, so the warning looked for below can only come from this scene.
    log.Clear();
    // Four buttons, two pictures and three rewards: the shortest list decides, which leaves boxes
    // 0 and 1.
    game::MistryGift& gift = Load(/*boxes=*/4, /*images=*/2);
    EXPECT_EQ(gift.BoxCount(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "only 2 boxes can be picked"));
    EXPECT_FALSE(Pick(2));
    EXPECT_FALSE(Pick(3));
    // The direct call gets past the button, so it is the handler's own range check that is tested
    // here.
    gift.OnMysteryBoxClicked(3);  // past every list: ignored
    EXPECT_FALSE(gift.IsRevealed());
    ASSERT_TRUE(Pick(1));
    StepFor(2.0);
    EXPECT_TRUE(Shown("/Canvas/Gift/Result"));
}

}  // namespace
