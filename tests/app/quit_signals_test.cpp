// SIGTERM and SIGINT end a run promptly and save first: the signal is raised in the process
// from inside a frame, with the run's handler installed, headless and in the window.
#include "app/quit_signals.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>

#include <boost/describe/class.hpp>

#include "app/game_app.hpp"
#include "platform/core/component.hpp"
#include "platform/core/log.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "support/scene_json.hpp"
#include "support/temp_content.hpp"

namespace quit_signals_test {

// Counts its frames in the store and raises `signal` in frame `at`, then writes on: what the
// frame writes after the signal is saved too.
class RaiseSignal : public engine::Component {
  public:
    int signal = SIGTERM;
    int at = 3;

    void Update() override {
        ++frames_;
        if (frames_ == at) std::raise(signal);
        GetWorld().Prefs().SetInt("Frames", frames_);
    }

    BOOST_DESCRIBE_CLASS(RaiseSignal, (), (signal, at), (), ())

  private:
    int frames_ = 0;
};
ENGINE_REGISTER_COMPONENT(RaiseSignal);

namespace {

using testing_support::Comp;
using testing_support::Obj;

TEST(QuitSignals, TheHandlerOnlyNotesTheSignal) {
    app::InstallQuitSignals();
    ASSERT_EQ(app::QuitSignal(), 0);
    std::raise(SIGTERM);
    EXPECT_EQ(app::QuitSignal(), SIGTERM) << "the process lives on, with the signal noted";
    app::ClearQuitSignal();
    std::raise(SIGINT);
    EXPECT_EQ(app::QuitSignal(), SIGINT);
    app::ClearQuitSignal();
    EXPECT_EQ(app::QuitSignal(), 0);
}

TEST(QuitSignals, ARunEndsAfterTheFrameOfTheSignalAndSavesFirst) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> how;
        const char* ended;
    };
    const Case cases[] = {
        {"headless", SIGTERM, {"--headless"}, "Hearthwick stopped by SIGTERM after 3 frames"},
        // The window runs in real time: the test waits for frames, never for seconds.
        {"window", SIGINT, {"--windowed", "160x90"}, "Hearthwick stopped by SIGINT after 3 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::TempContent content(
            "quit-signals",
            {{"Room",
              {{"objects",
                {Obj("Main Camera", {Comp("Camera")}),
                 Obj("Raiser", {Comp("RaiseSignal", {{"signal", c.signal}, {"at", 3}})})}}}}});
        std::vector<std::string> args = {"--content", content.dir.string(), "--data-dir",
                                         content.Data().string()};
        args.insert(args.end(), c.how.begin(), c.how.end());
        std::ostringstream out, err;
        EXPECT_EQ(app::Main(args, out, err), 128 + c.signal) << out.str() << err.str();
        EXPECT_NE(out.str().find(c.ended), std::string::npos) << out.str();
        EXPECT_EQ(app::QuitSignal(), 0) << "the run forgets the signal it handled";

        engine::Log log;
        log.SetStderr(false);
        EXPECT_EQ(engine::PrefStore::OpenFile(content.Data() / "prefs.db", log)->GetInt("Frames"),
                  3);
    }
}

}  // namespace
}  // namespace quit_signals_test
