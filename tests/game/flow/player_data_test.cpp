/*
 * Checks that the static PlayerData calls keep their results in the world's preference store, by
 * reading the raw keys back after calling them. Some tests plant a value under a key first and
 * then ask PlayerData for it, so both directions of the mapping are covered. Damaged values and
 * bad indices are checked through the captured log as well as through the keys that must stay
 * untouched.
 */
#include "game/flow/player_data.hpp"

#include <limits>

#include "platform/prefs/pref_store.hpp"
#include "support/world_fixture.hpp"

using game::PlayerData;

namespace {

class PlayerDataTest : public testing_support::WorldTest {
  protected:
    engine::PrefStore& prefs = world.Prefs();
    // Returns the exact number of matching Error lines, so a test can tell a fault logged once
    // from one logged on every call.
    int Errors(std::string_view fragment) {
        int n = 0;
        for (const engine::LogLine& line : log.Lines())
            n += line.level == engine::LogLevel::Error &&
                 line.text.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(PlayerDataTest, FreshInstallHasModeZeroAtLevelZeroAndOtherModesLocked) {
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(PlayerData::CurrentLevelOfMode(m), 0);
        EXPECT_FALSE(PlayerData::IsModeUnlocked(m));
        EXPECT_EQ(PlayerData::GetAdCount(m), 0);
    }
}

TEST_F(PlayerDataTest, EachModeHasItsOwnKeys) {
    PlayerData::IncrementLevel(0);
    PlayerData::IncrementLevel(1);
    PlayerData::IncrementLevel(1);
    PlayerData::IncrementLevel(2);
    EXPECT_EQ(prefs.GetInt("CareerModeLevels"), 1);
    EXPECT_EQ(prefs.GetInt("PrankModeLevels"), 2);
    EXPECT_EQ(prefs.GetInt("FamilyModeLevels"), 1);
    EXPECT_EQ(PlayerData::CurrentLevelOfMode(1), 2);

    prefs.SetInt("CareerModeLevels", 16);  // the unlock-all-levels reward writes it by name
    EXPECT_EQ(PlayerData::CurrentLevelOfMode(0), 16);
    PlayerData::IncrementLevel(0);
    EXPECT_EQ(PlayerData::CurrentLevelOfMode(0), 17) << "no upper bound is applied here";
}

TEST_F(PlayerDataTest, UnlockModeAlwaysSelectsModeOne) {
    // Starting from 0 proves that UnlockMode(2) itself wrote the 1 checked below.
    prefs.SetInt("SelectedMode", 0);
    PlayerData::UnlockMode(2);
    EXPECT_TRUE(PlayerData::IsModeUnlocked(2));
    EXPECT_FALSE(PlayerData::IsModeUnlocked(1));
    EXPECT_EQ(prefs.GetInt("FamilyMode"), 1);
    EXPECT_EQ(prefs.GetInt("SelectedMode"), 1);

    prefs.SetInt("PrankMode", 2);  // a flag is set only when it equals 1
    EXPECT_FALSE(PlayerData::IsModeUnlocked(1));
}

TEST_F(PlayerDataTest, AdCountsIncludeTheFourthCounter) {
    // Indices count from 0 but key names count from 1: index 1 is "Mode2Ads" and index 3 is
    // "Mode4Ads".
    PlayerData::IncrementAdCount(1);
    PlayerData::IncrementAdCount(1);
    PlayerData::IncrementAdCount(3);
    EXPECT_EQ(PlayerData::GetAdCount(1), 2);
    EXPECT_EQ(prefs.GetInt("Mode2Ads"), 2);
    EXPECT_EQ(PlayerData::GetAdCount(3), 1);
    EXPECT_EQ(prefs.GetInt("Mode4Ads"), 1);
    PlayerData::ResetAdCount(1);
    EXPECT_EQ(PlayerData::GetAdCount(1), 0);
    // Resetting stores a 0 and does not delete the key.
    EXPECT_TRUE(prefs.HasKey("Mode2Ads"));
}

TEST_F(PlayerDataTest, ANegativeProgressReadsAsZeroWithOneLogLineAndTheKeyKept) {
    prefs.SetInt("PrankModeLevels", -5);
    EXPECT_EQ(PlayerData::CurrentLevelOfMode(1), 0);
    // The second read is what gives the single log line below its meaning.
    EXPECT_EQ(PlayerData::CurrentLevelOfMode(1), 0);
    EXPECT_EQ(prefs.GetInt("PrankModeLevels"), -5) << "reading rewrites nothing";
    EXPECT_EQ(Errors("\"PrankModeLevels\" holds -5"), 1);
    // The increment starts from the value as read, so -5 counts as 0 and becomes 1, not -4.
    PlayerData::IncrementLevel(1);
    EXPECT_EQ(prefs.GetInt("PrankModeLevels"), 1) << "the mode advances from its first level";
}

TEST_F(PlayerDataTest, CountsAtTheLargestValueStayThereInsteadOfWrappingRound) {
    constexpr int kMax = std::numeric_limits<int>::max();
    prefs.SetInt("CareerModeLevels", kMax);
    prefs.SetInt("Mode2Ads", kMax);
    // Two rounds show that the value holds and that each key is logged only once.
    for (int i = 0; i < 2; ++i) {
        PlayerData::IncrementLevel(0);
        PlayerData::IncrementAdCount(1);
    }
    EXPECT_EQ(prefs.GetInt("CareerModeLevels"), kMax);
    EXPECT_EQ(prefs.GetInt("Mode2Ads"), kMax);
    EXPECT_EQ(Errors("\"CareerModeLevels\" holds 2147483647"), 1);
    EXPECT_EQ(Errors("\"Mode2Ads\" holds 2147483647"), 1);
}

TEST_F(PlayerDataTest, IndicesOutsideTheListsAreLoggedAndIgnored) {
    PlayerData::IncrementLevel(3);
    PlayerData::UnlockMode(-1);
    // Index 3 is a valid ad counter though not a valid mode, so the first bad counter index is 4.
    PlayerData::IncrementAdCount(4);
    EXPECT_EQ(PlayerData::CurrentLevelOfMode(3), 0);
    EXPECT_FALSE(PlayerData::IsModeUnlocked(7));
    EXPECT_FALSE(prefs.HasKey("SelectedMode"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[PlayerData] mode index 3 is outside 0..2"));
}

}  // namespace
