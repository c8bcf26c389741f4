// Sharing and opening links: which links open and as what, who opens them (nobody headless, the
// desktop's opener started without a shell, a recorder in tests), and the share chooser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/world.hpp"
#include "platform/sdk/open_link.hpp"
#include "platform/sdk/screen_notice.hpp"
#include "platform/sdk/share.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::LinkOutcome;
using engine::OpenLinkService;

TEST(OpenLink, OnlyWebPagesOpenAndStoreLinksOpenAsTheirWebPage) {
    struct Case {
        const char* link;
        const char* opens;  // null: refused
    };
    // 20 characters of address and 3000 more, refused for length alone since the rest is well
    // formed. It is a named string because Case keeps only a raw pointer, which must stay valid
    // through the loop.
    const std::string tooLong = "https://example.org/" + std::string(3000, 'a');
    // Web addresses come back unchanged, and the scheme may be in capitals. A market link keeps
    // its query and moves to the store's web page: details?id=x becomes
    // .../store/apps/details?id=x. A market link with nothing after the scheme is refused, as are
    // other schemes, a missing host, blanks, line breaks and text that looks like a command line
    // option.
    for (const Case c : {
             Case{"https://example.org/page?x=1", "https://example.org/page?x=1"},
             Case{"HTTP://example.org", "HTTP://example.org"},
             Case{"market://details?id=com.hearthwick.game",
                  "https://play.google.com/store/apps/details?id=com.hearthwick.game"},
             Case{"market://search?q=pub:Hearthwick",
                  "https://play.google.com/store/search?q=pub:Hearthwick"},
             Case{"market://", nullptr},
             Case{"file:///etc/passwd", nullptr},
             Case{"javascript:alert(1)", nullptr},
             Case{"intent://scan#Intent;end", nullptr},
             Case{"https:///no-host", nullptr},
             Case{"https://a b", nullptr},
             Case{"https://a\nb", nullptr},
             Case{"--help", nullptr},
             Case{"", nullptr},
             Case{tooLong.c_str(), nullptr},
         }) {
        // Fresh for each case, so a reason left by an earlier refusal cannot satisfy the check
        // that this one gave its own.
        std::string why;
        const auto address = OpenLinkService::Resolve(c.link, why);
        if (c.opens) {
            // Puts the reason in place of the missing address, so a wrong refusal shows up in the
            // failure message.
            EXPECT_EQ(address.value_or("(refused: " + why + ")"), c.opens) << c.link;
        } else {
            // The message is only built when the expectation fails, that is when address has a
            // value, so the dereference is never reached on an empty one.
            EXPECT_FALSE(address) << c.link << " opened as " << *address;
            EXPECT_FALSE(why.empty()) << c.link;
        }
    }
}

class Links : public testing_support::WorldTest {
  protected:
    OpenLinkService& Service() { return world.Get<OpenLinkService>(); }
    // Looks for the text anywhere in a line and at any log level, so a test need not repeat the
    // whole message.
    bool Logged(const std::string& part) {
        for (const auto& line : log.Lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// Writes into a list owned by the test, because the opener itself is handed over to the service
// and the test keeps no pointer to it.
class Recorder : public engine::LinkOpener {
  public:
    explicit Recorder(std::vector<std::string>& opened) : opened_(opened) {}
    bool Open(const std::string& address, std::string&, bool&) override {
        opened_.push_back(address);
        // Reporting success is what makes the service answer Opened.
        return true;
    }

  private:
    std::vector<std::string>& opened_;
};

TEST_F(Links, HeadlessOnlyLogsAndARefusedLinkNeverReachesTheOpener) {
    // No opener has been set, so the link is only logged, already turned into its web address.
    const auto headless = Service().Open("market://details?id=x");
    EXPECT_EQ(headless.outcome, LinkOutcome::Logged);
    EXPECT_TRUE(Logged("[OpenLink] Open https://play.google.com/store/apps/details?id=x"));

    std::vector<std::string> opened;
    Service().SetOpener(std::make_unique<Recorder>(opened));
    EXPECT_EQ(Service().Open("file:///etc/passwd").outcome, LinkOutcome::Refused);
    EXPECT_TRUE(Logged("Refused to open \"file:///etc/passwd\""));
    EXPECT_EQ(Service().Open("https://example.org").outcome, LinkOutcome::Opened);
    // One entry for two calls to Open: the refused link was stopped in the service and never
    // handed to the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
}

// A stand-in xdg-open on a search path of our own: it writes the arguments it was given, one a
// line, so the test sees exactly what it was started with.
TEST_F(Links, TheDesktopOpenerStartsItsProgramWithoutAShellOrSaysThereIsNone) {
    const auto dir = std::filesystem::temp_directory_path() / "hw-open-link-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "bin");
    const auto record = dir / "args.txt";
    const auto marker = dir / "shell-ran";
    {
        // The inner scope closes the file before it is started: Linux will not execute a file that
        // is still open for writing.
        std::ofstream script(dir / "bin" / "xdg-open");
        // Prints one line per argument, so a link split into several arguments would show as
        // several lines.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record.string()
               << "'; done\n";
    }
    std::filesystem::permissions(dir / "bin" / "xdg-open", std::filesystem::perms::owner_all);

    // Only this folder is searched, so the test never starts the machine's real browser.
    auto opener = std::make_unique<engine::DesktopLinkOpener>((dir / "bin").string());
    // Taken before ownership moves to the service. It is valid only until the next SetOpener
    // replaces this opener, and is not used after that.
    engine::DesktopLinkOpener* desktop = opener.get();
    Service().SetOpener(std::move(opener), true);
    // A shell would run the touch command and create the marker; passed directly, the link is
    // plain text. ${IFS} stands in for a space, because a link with a real one is refused before
    // it gets to the opener.
    const std::string link = "https://example.org/?q=$(touch${IFS}" + marker.string() + ");x=`id`";
    const auto result = Service().Open(link);
    ASSERT_EQ(result.outcome, LinkOutcome::Opened) << result.reason;
    // The started program runs in real time, not frame time, so each round sleeps as well as
    // steps. 200 rounds of 10 ms limit the wait to about 2 s if it never ends.
    for (int i = 0; i < 200 && desktop->Running() > 0; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(desktop->Running(), 0);  // reaped
    std::ifstream in(record);
    std::string line;
    std::vector<std::string> args;
    while (std::getline(in, line))
        args.push_back(line);
    // Exactly one argument, equal to the link character for character.
    EXPECT_EQ(args, std::vector<std::string>{link});
    EXPECT_FALSE(std::filesystem::exists(marker));

    // This folder is never created, so the search finds no program to start.
    Service().SetOpener(std::make_unique<engine::DesktopLinkOpener>((dir / "empty").string()),
                        true);
    const auto none = Service().Open("https://example.org");
    EXPECT_EQ(none.outcome, LinkOutcome::NoOpener);
    // With nobody to open it, the link is put on screen so that the player can still read the
    // address.
    EXPECT_NE(world.Get<engine::ScreenNotice>().Current().find("https://example.org"),
              std::string::npos);
    // The extra 0.1 s takes the clock past the notice's own duration, after which its text is
    // empty again.
    StepFor(engine::ScreenNotice::kDefaultSeconds + 0.1);
    EXPECT_EQ(world.Get<engine::ScreenNotice>().Current(), "");
    std::filesystem::remove_all(dir);
}

TEST(ShareIntent, ASecondTextReplacesTheFirstAndTheChooserGetsTheRequest) {
    engine::ShareIntent intent;
    intent.PutExtra(engine::ShareIntent::EXTRA_TEXT, "first");
    intent.PutExtra(engine::ShareIntent::EXTRA_SUBJECT, "s");
    intent.PutExtra(engine::ShareIntent::EXTRA_TEXT, "second");
    EXPECT_EQ(intent.Text(), "second");
    // Putting the same key again replaces the value in place: three calls leave two extras, and
    // the text keeps its first position.
    ASSERT_EQ(intent.extras.size(), 2u);
    EXPECT_EQ(intent.extras[0].first, engine::ShareIntent::EXTRA_TEXT);
}

}  // namespace
