// The rewards of the shipped game as the autoplay bot plays them, from what is on screen: in
// the main menu it claims the day's reward and spins the free wheel (and, taking videos, takes
// one of the store's and the doubled coins of the level), in the levels it goes for the reward
// pickups on its way, and at the end of each level the coin counter moved by exactly what the
// screen said. The runs keep their store and log in a folder of their own, which the tests read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_app.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/pref_store.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(HW_SOURCE_DIR) + "/content";

struct Played {
    int code = -1;
    std::string out;
    std::string log;
    fs::path dir;
};

class ShippedRewards : public ::testing::Test {
  protected:
    Played Play(std::vector<std::string> args) {
        Played p;
        p.dir = fs::temp_directory_path() / ("hw-shipped-rewards-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(runs_++));
        fs::remove_all(p.dir);
        dirs_.push_back(p.dir);
        args.insert(args.begin(),
                    {"--content", kContent, "--autoplay", "--data-dir", p.dir.string()});
        std::ostringstream out, err;
        p.code = app::Main(args, out, err);
        p.out = out.str();
        std::ifstream log(p.dir / "hearthwick.log");
        std::stringstream text;
        text << log.rdbuf();
        p.log = text.str();
        return p;
    }
    int Stored(const Played& p, const std::string& key) {
        engine::Log log;
        log.SetStderr(false);
        auto prefs = engine::PrefStore::OpenFile(p.dir / "prefs.db", log);
        return prefs ? prefs->GetInt(key, -1) : -1;
    }
    ~ShippedRewards() override {
        for (const fs::path& dir : dirs_)
            fs::remove_all(dir);
    }

    int runs_ = 0;
    std::vector<fs::path> dirs_;
};

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

// The number the level's line says the coin counter read at its end.
int ReadingOf(const std::string& out, const std::string& level) {
    const size_t line = out.find("autoplay: " + level + ": completed");
    if (line == std::string::npos) return -1;
    const size_t arrow = out.find(" → ", line);
    return arrow == std::string::npos ? -1
                                      : std::stoi(out.substr(arrow + std::string(" → ").size()));
}

TEST_F(ShippedRewards, OnTheMenuTheBotClaimsTheDayAndSpinsTheWheelAndTheCoinsAgree) {
    // The first level of the run, from the splash scene; the run stops after it.
    for (const char* videos : {"decline", "take"}) {
        SCOPED_TRACE(videos);
        const Played p = Play({"--autoplay-videos", videos, "--quit-after", "5400"});
        EXPECT_TRUE(Has(p.out, "autoplay: mode 1 level 1: completed in")) << p.out;
        // From the fresh store's 0: the calendar's first day, the wheel's prize and the level's
        // coins, doubled for a video when the run takes them.
        EXPECT_TRUE(Has(p.out, "; coins 0 → ")) << p.out;
        EXPECT_TRUE(Has(p.out, " as the screen said: +200 \"You have got 200 coins.\", +"))
            << p.out;
        EXPECT_TRUE(Has(p.out, " \"You earned ")) << p.out;
        const bool take = std::string(videos) == "take";
        EXPECT_TRUE(Has(p.out, std::string(take ? "+400" : "+200") +
                                   " \"the level's coins on /Canvas/Win/Complete\"\n"))
            << p.out;
        EXPECT_TRUE(Has(p.out, "; the coin counter moved as the screen said at 1 level read"))
            << p.out;
        EXPECT_EQ(Stored(p, "TotalCoins"), ReadingOf(p.out, "mode 1 level 1"));
        // One video of the store, towards its 500 coins: the row's counter at 1 of 3.
        EXPECT_EQ(Stored(p, "Get500Coin"), take ? 1 : -1);
        EXPECT_EQ(Stored(p, "TotalLevelsVideo"), -1) << "one video, not every row's";
    }
}

TEST_F(ShippedRewards, TakingVideosTheBotPicksUpTheRewardsOnItsWay) {
    struct Case {
        const char* level;
        const char* said;    // what the pickup's popup said it paid, if coins
        const char* logged;  // what the game logged of it besides the grant
    };
    const Case cases[] = {
        {"1:3", "+500 \"500 coins are yours!\"", nullptr},  // the coins on the lawn
        {"1:4", "+200 \"200 coins are yours!\"", nullptr},  // the briefcase, far pavement
        {"1:5", nullptr, nullptr},                          // the running shoes, front yard
        {"3:3", nullptr, "Player selected: "},              // the mystery gift's box picked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const Played p =
            Play({"--level", c.level, "--autoplay-videos", "take", "--autoplay-limit", "120"});
        EXPECT_EQ(p.code, 0) << p.out;
        EXPECT_TRUE(Has(p.log, "Reward Granted")) << p.log;
        if (c.said) {
            EXPECT_TRUE(Has(p.out, c.said)) << p.out;
        }
        if (c.logged) {
            EXPECT_TRUE(Has(p.log, c.logged)) << p.log;
        }
        EXPECT_TRUE(Has(p.out, "; the coin counter moved as the screen said at 1 level read"))
            << p.out;
    }
    // Declining videos, the bot leaves the pickups be.
    const Played declined = Play({"--level", "1:5", "--autoplay-limit", "120"});
    EXPECT_EQ(declined.code, 0) << declined.out;
    EXPECT_FALSE(Has(declined.log, "Reward Granted")) << declined.log;
}

}  // namespace
