// The command line of the simulated ad, consent and network services, and where analytics
// events are written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/game_app.hpp"
#include "app/options.hpp"

namespace {

TEST(AdOptions, DefaultsAndValuesAreParsedAndEventsGoToTheStateOrDataFolder) {
    // Set before parsing because the default event path is built from it; the variable stays set
    // for the rest of the process.
    setenv("XDG_STATE_HOME", "/tmp/hw-state", 1);
    auto r = app::ParseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->ads, "fill");
    EXPECT_FALSE(r.options->offline);
    EXPECT_EQ(r.options->consent, "granted");
    EXPECT_EQ(r.options->analyticsFile, "/tmp/hw-state/hearthwick/analytics.jsonl");

    r = app::ParseCommandLine(
        {"--ads", "flaky", "--offline", "--consent", "error", "--data-dir", "/tmp/hw-data"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->ads, "flaky");
    EXPECT_TRUE(r.options->offline);
    EXPECT_EQ(r.options->consent, "error");
    // The explicit data folder wins over XDG_STATE_HOME, which is still set, and holds the file
    // directly, with no subfolder.
    EXPECT_EQ(r.options->analyticsFile, "/tmp/hw-data/analytics.jsonl");
}

TEST(AdOptions, ABadValueIsAUsageError) {
    // Two unknown values and one option with its value missing; the message must name the option,
    // so an exit status of 2 for another cause does not pass.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--ads", "sometimes"}, {"--consent", "maybe"}, {"--ads"}}) {
        SCOPED_TRACE(args[0]);
        std::ostringstream out, err;
        EXPECT_EQ(app::Main(args, out, err), 2);
        EXPECT_NE(err.str().find(args[0]), std::string::npos) << err.str();
    }
}

TEST(AdOptions, AHeadlessRunWithoutAdsOrNetworkRunsAndWritesItsEventFile) {
    const auto dir = std::filesystem::temp_directory_path() / "hw-ad-options-run";
    // A file left by an earlier run would satisfy the existence check below, so the folder is
    // cleared first.
    std::filesystem::remove_all(dir);
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"--headless", "--quit-after", "90", "--data-dir", dir.string(), "--ads",
                         "none", "--offline", "--consent", "denied"},
                        out, err),
              0)
        << err.str();
    // Denied consent and no network must still leave a local event file.
    EXPECT_TRUE(std::filesystem::exists(dir / "analytics.jsonl"));
    std::filesystem::remove_all(dir);
}

}  // namespace
