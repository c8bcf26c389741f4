#pragma once
// The gameplay-scene fixture of the flow tests: a small "MainScene" written as JSON (built here
// with nlohmann::json so each test can change a field before the scene loads) with a game
// manager, three modes of 3, 2 and 1 levels, five player characters, the cameras, the panels
// (the task button's among them), a coin wallet and a second ad manager (which gives way to the
// first); plus empty "SplashScene" and "Loading" scenes to leave to. Before the first level the fixture starts the game's ad
// manager, as the first scene of the game does, on the simulated network's defaults.
// The catalogue asset "Catalogue" and the click clip "Click" are read from registry text.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/flow/game_manager.hpp"
#include "support/world_fixture.hpp"

namespace flow_test {

class FlowTest : public testing_support::WorldTest {
  protected:
    FlowTest();

    // The scene as it will load; tests edit it before StartLevel.
    nlohmann::json scene;
    // The fields of the GameManager component / of a level's LevelManager in `scene`.
    nlohmann::json& Manager();
    nlohmann::json& LevelRecord(int mode, int level);  // GameManager::levels entry
    nlohmann::json& LevelObject(int mode, int level);  // the level data object
    nlohmann::json& LevelManagerFields(int mode, int level);
    nlohmann::json& ItemRequirmentsFields(int mode, int level);

    // Writes the selection keys, loads "MainScene" and runs its first frame.
    void StartLevel(int mode, int level);
    // Loads the scene as it stands (keys untouched) and runs its first frame.
    void LoadMain();

    game::GameManager& Gm();
    engine::SceneObject& Obj(const std::string& path);
    bool Active(const std::string& path);
    // Presses the button at `path` as a tap would (its onClick, when interactable).
    bool Press(const std::string& path);
    int Clicks();  // "Click" sounds started so far
    // The level's analytics events (the full-screen ad events are read by Interstitials).
    std::vector<std::string> Events();
    // Interstitials that opened at `placement`.
    int Interstitials(const std::string& placement);
    bool LargeBannerUp();
    // The game's ad manager, kept across loads: made and started on the first level load.
    void StartAds();
};

}  // namespace flow_test
