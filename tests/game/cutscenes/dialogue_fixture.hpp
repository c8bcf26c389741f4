#pragma once
// The dialogue fixture: a small gameplay scene written as JSON whose level plays a conversation
// (each test writes the talks before the scene loads). A game manager of one mode with four
// levels (all on the same level data object, control type `chat`), the player "Wife" (walking
// components, off until a level hands them over, animation bools, a talking mouth), "Dad"
// (animation bools, a talking mouth), a walker, the orbit camera, the HUD with the walking controls
// and the dialogue box (its next button bound to ChatBox.LevelStatements and its close button to
// ChatBox.BoxOff, as the gameplay scene binds them), and on the level a checkpoint, lamps and a
// gift to switch.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/cutscenes/chat_box.hpp"
#include "game/flow/game_manager.hpp"
#include "support/world_fixture.hpp"

namespace dialogue_test {

class DialogueTest : public testing_support::WorldTest {
  public:
    using Probe = std::pair<std::string, std::function<bool()>>;
    struct Flips {
        std::string name;
        std::vector<double> times;  // when the probe's value changed, from the recording's start
    };

  protected:
    DialogueTest();
    // Nothing may have logged an error.
    void TearDown() override;

    nlohmann::json scene;
    // The talks of mode 0 level `level`, each a list of lines (Dialogues records).
    void SetTalks(int level, nlohmann::json talks);
    // A line: its text, with `fields` on top.
    static nlohmann::json Line(const std::string& chat,
                               nlohmann::json fields = nlohmann::json::object());
    nlohmann::json& ChatBoxFields();

    // Loads the scene for mode 0 level `level` and, with `walking`, gives the player walking
    // control (the player stands still without it).
    void Load(int level = 0, bool walking = true);
    // Load, then the instruction's OK (GameManager.StartOk), which starts the level's first talk.
    void Begin(int level = 0, bool walking = true);

    game::GameManager& Gm();
    game::ChatBox& Box();
    engine::SceneObject& Obj(const std::string& path);
    bool Active(const std::string& path);
    bool BoolOf(const std::string& path, const std::string& name);
    bool ControlsOn();
    bool Shown() { return Active("/UI/Dialog"); }
    bool NextShown() { return Active("/UI/Dialog/Next"); }
    bool CloseShown() { return Active("/UI/Dialog/Close"); }
    // Taps the next or the close button (false when it is not there to tap).
    bool Next();
    bool Close();
    // The text on the box once the line is typed out.
    std::string TypedText();
    std::string NameText();
    bool Talking(const std::string& path);
    int CountLog(const std::string& fragment);

    // Runs `action`, then steps for `seconds` and notes, for each probe, when its value changed
    // (changes made by the action itself are at 0).
    std::vector<Flips> Record(double seconds, const std::vector<Probe>& probes,
                              const std::function<void()>& action);
};

// The recorded changes of one probe equal the expected ones, within a frame and a half.
void ExpectFlips(const std::vector<DialogueTest::Flips>& got, const std::string& name,
                 const std::vector<double>& want);

}  // namespace dialogue_test
