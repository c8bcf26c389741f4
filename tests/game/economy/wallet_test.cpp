// The coin wallet and the money counter.
#include <limits>
#include <string>

#include "game/economy/money_management.hpp"
#include "game/economy/score_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/ui/text.hpp"
#include "support/world_fixture.hpp"

using game::MoneyManagement;
using game::ScoreManager;

namespace {

// The scene's coinCollectClip and coinSubtractClip fields and the Played helper refer to the clips
// by these names.
const char* const kClips = R"({"assets": [
  {"kind": "audioClip", "name": "Collect", "length": 0.2},
  {"kind": "audioClip", "name": "Spend", "length": 0.2}]})";

// A coin counter at the top right, a second one, and the four points coins fly between.
const char* const kWalletScene = R"({
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Coins", "components": [{"type": "RectTransform",
         "fields": {"anchoredPosition": [800, 450]}}, {"type": "Text"}]},
      {"name": "Shop", "components": [{"type": "RectTransform",
         "fields": {"anchoredPosition": [-800, 450]}}, {"type": "Text"}]},
      {"name": "AddFrom", "components": [{"type": "RectTransform"}]},
      {"name": "SubFrom", "components": [{"type": "RectTransform",
         "fields": {"anchoredPosition": [800, 450]}}]},
      {"name": "SubTo", "components": [{"type": "RectTransform",
         "fields": {"anchoredPosition": [0, -400]}}]},
      {"name": "Wallet", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "ScoreManager", "fields": {
          "coinText": "/Canvas/Coins", "totalCoinsTexts": [null, "/Canvas/Shop"],
          "coinFlyPrefab": "/[Templates]/FlyingCoin",
          "addTarget": "/Canvas/Coins", "subTarget": "/Canvas/SubTo",
          "addSpawnPoint": "/Canvas/AddFrom", "subSpawnPoint": "/Canvas/SubFrom",
          "audioSource": "/Canvas/Wallet",
          "coinCollectClip": "Collect", "coinSubtractClip": "Spend"}}]}
    ]}
  ],
  "templates": [
    {"name": "FlyingCoin", "components": [{"type": "RectTransform"}, {"type": "Image"}]}
  ]
})";

class WalletTest : public testing_support::WorldTest {
  protected:
    // Registers the scenes without loading one, so that Load can store a balance first. "Empty"
    // creates nothing and serves as the scene to change to when a test wants the wallet gone.
    WalletTest() {
        for (const auto& e : engine::content::LoadAssetText(world, kClips, "clips.json"))
            ADD_FAILURE() << e.message;
        world.Scenes().Register("Shop", [](engine::World& w) {
            auto r = engine::content::LoadSceneText(w, kWalletScene, "wallet.json");
            if (!r.Ok()) ADD_FAILURE() << r.Report();
            return r.Ok();
        });
        world.Scenes().Register("Empty", [](engine::World&) { return true; });
    }
    // The balance is stored before the scene loads, because the wallet takes its starting value
    // from there. The reference is valid until the scene changes; after that Load has to be called
    // again.
    ScoreManager& Load(int balance) {
        world.Prefs().SetInt("TotalCoins", balance);
        EXPECT_TRUE(world.Scenes().LoadSceneNow("Shop"));
        Step();
        return *ScoreManager::instance;
    }
    std::string Counter(const char* path) {
        return world.FindByPath(path)->GetComponent<engine::Text>()->GetText();
    }
    // Counts the coins in flight by their template's name among the canvas's direct children. A
    // coin already marked for destruction may still be in the list, so it is left out.
    int FlyingCoins() {
        int n = 0;
        for (auto& c : world.FindByPath("/Canvas")->Children())
            if (c->Name() == "FlyingCoin" && !c->IsDestroying()) ++n;
        return n;
    }
    size_t Played(const char* clip) { return world.Get<engine::Audio>().CountPlayed(clip); }
    int Stored() { return world.Prefs().GetInt("TotalCoins"); }
};

TEST_F(WalletTest, ABurstChangesTheBalanceAfterItsThirdCoinLeaves) {
    ScoreManager& wallet = Load(100);
    EXPECT_EQ(Counter("/Canvas/Coins"), "100");
    EXPECT_EQ(Counter("/Canvas/Shop"), "100") << "an empty counter entry is skipped";

    // The coins leave at 0, 0.1 and 0.2 s, the first within the call itself, and the amount is
    // booked at about 0.3 s. So at 0.25 s three coins fly and the balance is still 100, and at
    // 0.32 s it is 300.
    wallet.AddPoints(200);
    EXPECT_EQ(wallet.TotalCoins(), 100);
    EXPECT_EQ(FlyingCoins(), 1);
    StepFor(0.25);
    EXPECT_EQ(wallet.TotalCoins(), 100);
    EXPECT_EQ(FlyingCoins(), 3) << "three coins, 0.1 s apart";
    StepFor(0.07);
    EXPECT_EQ(wallet.TotalCoins(), 300);
    EXPECT_EQ(Stored(), 300);
    EXPECT_EQ(Counter("/Canvas/Coins"), "300");
    EXPECT_EQ(Counter("/Canvas/Shop"), "300");
    EXPECT_EQ(Played("Collect"), 0u) << "the last coin has not landed yet";

    // Brings the time since the call to 0.72 s: the burst has landed with one sound, whose pitch
    // may vary by 5 percent either way. The 1.2 s below then outlast the pulse of the remaining
    // coin.
    StepFor(0.4);
    EXPECT_EQ(Played("Collect"), 1u);
    const auto* sound = world.Get<engine::Audio>().LastPlayed();
    EXPECT_GE(sound->pitch, 0.95f);
    EXPECT_LE(sound->pitch, 1.05f);
    EXPECT_EQ(FlyingCoins(), 1) << "the last coin stays and pulses";
    StepFor(1.2);
    EXPECT_EQ(FlyingCoins(), 0);
}

TEST_F(WalletTest, AmountsOfZeroOrLessAreIgnored) {
    ScoreManager& wallet = Load(100);
    for (int amount : {0, -5}) {
        wallet.AddPoints(amount);
        wallet.Subpoint(amount);
    }
    // Waits well past the 0.3 s at which a burst would be booked, so one started by mistake would
    // show in the balance.
    StepFor(1.5);
    EXPECT_EQ(wallet.TotalCoins(), 100);
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_TRUE(world.Get<engine::Audio>().Played().empty());
}

TEST_F(WalletTest, TakingMoreThanTheBalanceLeavesZero) {
    ScoreManager& wallet = Load(300);
    // 300 - 500 would be -200; the balance and the stored value stop at 0 instead.
    wallet.Subpoint(500);
    EXPECT_EQ(Played("Spend"), 1u) << "the subtract sound plays at once";
    StepFor(0.35);
    EXPECT_EQ(wallet.TotalCoins(), 0);
    EXPECT_EQ(Stored(), 0);
    StepFor(0.5);
    EXPECT_EQ(Played("Collect"), 1u) << "a subtracting burst lands with the collect sound too";
}

TEST_F(WalletTest, TwoBurstsInOneFrameBothApply) {
    ScoreManager& wallet = Load(300);
    // Each burst has to change the balance as it stands when it lands: 300 + 500 + 1000 - 300 =
    // 1500. Working from the balance at its start, the last one alone would leave 300 - 300 = 0.
    wallet.AddPoints(500);
    wallet.AddPoints(1000);
    wallet.Subpoint(300);
    StepFor(0.35);
    EXPECT_EQ(wallet.TotalCoins(), 1500);
    EXPECT_EQ(Stored(), 1500);
}

TEST_F(WalletTest, AddPointWithOutAddsToTheStoredBalanceAtOnce) {
    ScoreManager& wallet = Load(100);
    world.Prefs().SetInt("TotalCoins", 150);  // written elsewhere since the wallet loaded
    // The stored 150 is the base and not the 100 the wallet still holds, so the result is 200;
    // adding to the wallet's own value would give 150 and lose the change made elsewhere.
    wallet.AddPointWithOut(50);
    EXPECT_EQ(wallet.TotalCoins(), 200);
    EXPECT_EQ(Stored(), 200);
    EXPECT_EQ(Counter("/Canvas/Coins"), "200");
    EXPECT_EQ(FlyingCoins(), 0);
}

TEST_F(WalletTest, ADamagedBalanceNearTheLargestValueStopsThereInsteadOfWrappingToZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    ScoreManager& wallet = Load(2147483600);
    // 2147483600 + 200 is 153 more than an int can hold, so the sum has to be limited before it is
    // stored.
    wallet.AddPoints(200);  // a level's reward
    StepFor(0.35);
    EXPECT_EQ(wallet.TotalCoins(), kMax);
    EXPECT_EQ(Stored(), kMax);
    wallet.AddPointWithOut(500);
    wallet.AddPoints(200);
    StepFor(0.35);
    EXPECT_EQ(Stored(), kMax);
    int lines = 0;
    // The comparison yields a bool, so each matching error line adds 1. The balance has met the
    // limit several times by now, yet one report is expected.
    for (const engine::LogLine& line : log.Lines())
        lines += line.level == engine::LogLevel::Error &&
                 line.text.find("\"TotalCoins\" holds") != std::string::npos;
    EXPECT_EQ(lines, 1) << "the damaged balance is reported once";
    wallet.Subpoint(1000);
    StepFor(0.35);
    EXPECT_EQ(Stored(), kMax - 1000) << "and can still be spent";
}

TEST_F(WalletTest, ASecondWalletDestroysItselfAndTheNextSceneTakesOver) {
    ScoreManager& first = Load(70);
    engine::SceneObject& extra = world.CreateObject("Extra");
    // The newcomer gives way, not the wallet already in place, and it takes its whole object with
    // it: after one frame "Extra" can no longer be found.
    extra.AddComponent<ScoreManager>();
    Step();
    EXPECT_EQ(ScoreManager::instance.Get(), &first);
    EXPECT_EQ(world.FindByName("Extra"), nullptr);

    // LoadScene takes effect during the next Step, unlike the LoadSceneNow used by Load. With the
    // old wallet gone the instance is empty, which lets the next scene's wallet take its place.
    world.Scenes().LoadScene("Empty");
    Step();
    EXPECT_EQ(ScoreManager::instance.Get(), nullptr);
    ScoreManager& next = Load(70);
    EXPECT_EQ(ScoreManager::instance.Get(), &next);
    EXPECT_EQ(next.TotalCoins(), 70);
}

TEST_F(WalletTest, AWalletOfAnotherWorldIsNeitherSeenNorInTheWay) {
    ScoreManager& first = Load(70);
    {
        // A second world alive at the same time (the content checker's, say): its wallet is its
        // own world's instance and does not count as a second wallet of this one.
        engine::WorldOptions options;
        options.logToStderr = false;
        engine::World other(options);
        // The instance is looked up in the current world, so after this call it is empty although
        // the first wallet is still alive.
        other.MakeCurrent();
        EXPECT_FALSE(ScoreManager::instance);
        auto* theirs = other.CreateObject("OtherWallet").AddComponent<ScoreManager>();
        other.Step(kFrame);
        EXPECT_NE(other.FindByName("OtherWallet"), nullptr);
        EXPECT_EQ(ScoreManager::instance.Get(), theirs);
    }
    // The second world has ended with its block, so this one must be made current again before the
    // instance is read.
    world.MakeCurrent();
    EXPECT_EQ(ScoreManager::instance.Get(), &first);
}

TEST_F(WalletTest, ABurstStoppedByASceneChangeKeepsItsAmount) {
    ScoreManager& wallet = Load(100);
    wallet.AddPoints(200);
    wallet.Subpoint(50);
    // At 0.15 s neither burst has been booked. The scene change must book both before the wallet
    // goes: 100 + 200 - 50 = 250.
    StepFor(0.15);
    world.Scenes().LoadScene("Empty");
    Step();
    EXPECT_EQ(Stored(), 250);
}

TEST_F(WalletTest, AHiddenWalletLandsItsChangesAtOnce) {
    // The wallet of a panel that is switched off runs no burst: nothing may be left in flight.
    ScoreManager& wallet = Load(500);
    world.FindByPath("/Canvas/Wallet")->SetActive(false);
    // No frame runs before the checks, so both changes have to be booked inside the calls: 500 +
    // 200 - 100 = 600. The whole 600 can then be spent straight away.
    wallet.AddPoints(200);
    wallet.Subpoint(100);
    EXPECT_EQ(wallet.TotalCoins(), 600);
    EXPECT_EQ(Stored(), 600);
    EXPECT_EQ(wallet.SpendableCoins(), 600);
    EXPECT_TRUE(wallet.TrySpend(600));
    EXPECT_EQ(wallet.SpendableCoins(), 0);
    StepFor(0.5);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(FlyingCoins(), 0);
}

TEST_F(WalletTest, TwoQuickPurchasesCannotBothSpendTheSameCoins) {
    ScoreManager& wallet = Load(500);
    EXPECT_TRUE(wallet.TrySpend(300));
    EXPECT_EQ(wallet.TotalCoins(), 500) << "the balance still changes 0.3 s later";
    // Spendable coins are the balance less what is already promised: 500 - 300 = 200. TrySpend
    // checks against this figure, so the second 300 is refused while the balance still reads 500.
    EXPECT_EQ(wallet.SpendableCoins(), 200);
    EXPECT_FALSE(wallet.TrySpend(300)) << "the second purchase sees the first one's price";
    EXPECT_TRUE(wallet.TrySpend(0));
    EXPECT_FALSE(wallet.TrySpend(-1));
    StepFor(0.35);
    EXPECT_EQ(wallet.TotalCoins(), 200);
    // The price may equal the whole spendable amount; the purchase then leaves exactly 0.
    EXPECT_TRUE(wallet.TrySpend(200));
    StepFor(0.35);
    EXPECT_EQ(wallet.TotalCoins(), 0);
}

// --- MoneyManagement ---------------------------------------------------------------------------

TEST(MoneyFormat, DigitsAreGroupedAboveFifty) {
    // Separators appear from 1,000 on, so 50 and 51 look alike although they lie on either side of
    // the limit of fifty. A negative amount is below that limit and is written plainly.
    const std::pair<int, const char*> cases[] = {{0, "0"},
                                                 {50, "50"},
                                                 {51, "51"},
                                                 {999, "999"},
                                                 {1000, "1,000"},
                                                 {123456, "123,456"},
                                                 {1234567, "1,234,567"},
                                                 {2147483647, "2,147,483,647"},
                                                 {-300, "-300"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(MoneyManagement::FormatMoney(amount), text) << amount;
}

class MoneyTest : public testing_support::WorldTest {
  protected:
    // The key and the text are set before the Step, because the component starts in that frame and
    // has to find both.
    MoneyManagement& Make(const char* key) {
        engine::SceneObject& o = world.CreateObject("Money");
        o.AddComponent<engine::Text>();
        auto* money = o.AddComponent<MoneyManagement>();
        money->totalMoneyKey = key;
        money->totalMoneyText = o.GetComponent<engine::Text>();
        Step();
        return *money;
    }
    std::string Shown() { return world.FindByName("Money")->GetComponent<engine::Text>()->text; }
};

TEST_F(MoneyTest, StartUpReadsTotalScoreAndBothChangesKeepItInStep) {
    world.Prefs().SetInt("TotalScore", 1200);
    MoneyManagement& money = Make("Cash");
    EXPECT_EQ(money.GetMoney(), 1200);
    EXPECT_EQ(Shown(), "1,200");

    // SetMoney adds its argument to the amount: 1200 - 1180 = 20. It stores the result under
    // TotalScore alone, while ChangeMoney below writes the component's own key as well.
    money.SetMoney(-1180);
    EXPECT_EQ(Shown(), "20");
    EXPECT_EQ(world.Prefs().GetInt("TotalScore"), 20);
    EXPECT_FALSE(world.Prefs().HasKey("Cash"));

    money.ChangeMoney(5000);
    EXPECT_EQ(Shown(), "5,020");
    EXPECT_EQ(world.Prefs().GetInt("Cash"), 5020);
    EXPECT_EQ(world.Prefs().GetInt("TotalScore"), 5020) << "the next start-up shows the same";
}

TEST_F(MoneyTest, TheEKeyRaisesTheStoredKeyOnly) {
    world.Prefs().SetInt("Cash", 7);
    MoneyManagement& money = Make("Cash");
    // The key is down for a single frame and three more follow, so the stored value must rise
    // once, from 7 by 1000000. The amount held and shown stays 0, because it was read from
    // TotalScore at the start.
    world.GetInput().SetKey(engine::Key::E, true);
    Step();
    world.GetInput().SetKey(engine::Key::E, false);
    Step(3);
    EXPECT_EQ(world.Prefs().GetInt("Cash"), 1000007);
    EXPECT_EQ(money.GetMoney(), 0);
    EXPECT_EQ(Shown(), "0");
}

}  // namespace
