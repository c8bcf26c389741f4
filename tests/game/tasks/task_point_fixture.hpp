#pragma once
// The task-point fixture: a small walking level written as JSON (each test sets the point's
// fields before the scene loads). A floor, the player character (tagged "Player", with its
// movement components, character collider, camera configuration and animation bools) and a
// second character tagged "Player" under another name; the main camera with its orbit, scripted
// and second cutscene cameras; the HUD, the task panel, the fade, the driving canvas, the map
// and the cutscene skip box; the dialogue box with a long first talk; and a level data object
// holding the task point "/Level/Point" (a trigger volume with a marker child), its next point,
// the items a pick moves, lamps to switch, other characters (two that react, two walkers), camera
// and player places, the car and two cutscene timelines. The player starts 4 m in front of the
// point, facing it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/game_manager.hpp"
#include "support/world_fixture.hpp"

namespace tasks_test {

class TaskPointTest : public testing_support::WorldTest {
  public:
    using Probe = std::pair<std::string, std::function<bool()>>;
    struct Flips {
        std::string name;
        std::vector<double> times;  // when the probe's value changed, from the recording's start
    };

  protected:
    TaskPointTest();
    // Nothing of the level may have thrown or logged an error.
    void TearDown() override;

    nlohmann::json scene;
    nlohmann::json& LevelObject();  // the level data object
    nlohmann::json& Point();        // the fields of /Level/Point's TaskManager

    // Loads the scene, begins play and gives the player walking control.
    void Begin();
    // Pushes the joystick forward until a task point takes the walking controls; false when none
    // does within `maxSeconds`. The joystick is released in the frame the point fires.
    bool WalkIn(double maxSeconds = 5.0);

    game::GameManager& Gm();
    engine::SceneObject& Obj(const std::string& path);
    engine::SceneObject& Player() { return Obj("/Players/Wife"); }
    bool Exists(const std::string& path);
    bool Active(const std::string& path);
    bool PlayerBool(const std::string& name);
    bool BoolOf(const std::string& path, const std::string& name);
    bool ControlsOn();  // the player's movement and collider are on
    bool PanelShown();  // the task button's panel
    int ChatCalls();    // lines the dialogue box has shown (one per start)
    int Sounds(const std::string& clip);
    int CountLog(const std::string& fragment);
    glm::vec3 PositionOf(const std::string& path);
    template <class C>
    bool EnabledOn(const std::string& path) {
        C* c = Obj(path).GetComponent<C>();
        return c && c->Enabled();
    }

    // Walks in as WalkIn does and notes, for each probe, when its value changed, counted from the
    // frame in which the point fired (changes in that frame are at 0; earlier ones are not
    // noted), for `seconds` after it.
    std::vector<Flips> WalkInAndRecord(double seconds, const std::vector<Probe>& probes);
};

// The recorded changes of one probe equal the expected ones, within a frame and a half.
void ExpectFlips(const std::vector<TaskPointTest::Flips>& got, const std::string& name,
                 const std::vector<double>& want);

// The point's fields for a task of kind `kind`, with `fields` on top.
nlohmann::json PointOf(const std::string& kind, nlohmann::json fields = nlohmann::json::object());

}  // namespace tasks_test
