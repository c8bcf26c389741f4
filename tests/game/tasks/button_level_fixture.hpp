#pragma once
// The button-level fixture of the task sequencer tests: a small gameplay scene written as JSON
// (built with nlohmann::json so each test sets its task list before the scene loads) with a game
// manager of one button level, the player character, the main camera with its orbit and scripted
// cameras, the task panel, the HUD and the fade image, and a level data object holding the
// objects the tasks move and switch: a cup on a shelf and the table it goes to, an apple in a
// basket and the bowl it goes to, lamps to switch, a car, two timeline objects, camera spots,
// the next walking point and three other characters (Dad reacts, Walker walks, Sitter stays).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/game_manager.hpp"
#include "game/tasks/level_buttons.hpp"
#include "support/world_fixture.hpp"

namespace tasks_test {

// A task record with the given kind; the rest are the record's defaults.
nlohmann::json TaskOf(const std::string& kind, nlohmann::json fields = nlohmann::json::object());

class ButtonLevelTest : public testing_support::WorldTest {
  public:
    using Probe = std::pair<std::string, std::function<bool()>>;
    struct Flips {
        std::string name;
        std::vector<double> times;  // when the probe's value changed
    };

  protected:
    ButtonLevelTest();
    // No routine or hook of the level may have thrown (a missing reference is logged as an
    // error by the engine and the frame goes on, which would hide it otherwise).
    void TearDown() override;

    // The scene as it will load; tests edit it before Begin.
    nlohmann::json scene;
    nlohmann::json& Buttons();             // LevelButtons::buttons of the level
    nlohmann::json& LevelButtonsFields();  // all fields of the level's LevelButtons
    nlohmann::json& LevelObject();         // the level data object
    nlohmann::json& MainCameraObject();

    // Loads the scene, runs its first frames and begins play (GameManager::StartOk, which calls
    // OnButton for a button level).
    void Begin();

    game::GameManager& Gm();
    game::LevelButtons& Lb();
    engine::SceneObject& Obj(const std::string& path);
    bool Active(const std::string& path);
    bool PanelShown();
    std::string Caption();
    // Taps the task button (its click handlers, when it can be clicked).
    bool Tap();
    int ClickHandlers();
    bool PlayerBool(const std::string& name);
    bool BoolOf(const std::string& path, const std::string& name);
    int CountLog(const std::string& fragment);

    // Steps `seconds` of frames and notes, for each probe, the times (from the call) at which
    // its value changed. `atStart` runs before the first frame (a tap): what it changes is noted
    // at time 0.
    std::vector<Flips> Record(double seconds, const std::vector<Probe>& probes,
                              const std::function<void()>& atStart = {});
};

// Compares the recorded changes with the expected ones, within a frame and a half.
void ExpectFlips(const std::vector<ButtonLevelTest::Flips>& got, const std::string& name,
                 const std::vector<double>& want);

}  // namespace tasks_test
