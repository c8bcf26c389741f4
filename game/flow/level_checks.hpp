#pragma once
// What the content checks of the level components share (platform/content/content_checks.hpp):
// which level an object belongs to, what a level's time may be, whether an object holds a task
// that the player walks into, and whether the player can walk to a place when it shows.
//
// "When it shows" is approximated: the player starts at the level's PlayerPos on the navigation
// mesh of the scene with the level's data object switched on, and every point and marker of the
// level must be reachable from there. (The player really stands where the task before left her,
// which the previous point or the start reaches in turn.) Levels played in the car are left out.
//
// Plain functions over one run of the checks; they keep nothing.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "game/flow/game_manager.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/physics/collider.hpp"

namespace game::checks {

// A level of a game manager's lists.
struct LevelOfObject {
    const GameManager* manager = nullptr;
    int mode = -1;
    int level = -1;
    const GameManager::levels* record = nullptr;
};

// The level whose data object holds `object` (the object itself or one above it).
std::optional<LevelOfObject> LevelOf(const engine::content::CheckedScene& scene,
                                     const engine::SceneObject& object);
// "mode 2 level 3", counted from 1 as the selection screen and --level count.
std::string Describe(const LevelOfObject& level);

// A designer's mistake that the game copes with (a talk never played, a price no one can pay
// without a video): an error under --check-content, a warning at a load, which it does not stop.
void Mistake(engine::content::Check& check, std::string_view field, std::string message);
void MistakeAt(engine::content::Check& check, const engine::Component& component,
               std::string_view field, std::string message);

// A time in seconds that a task waits: negative, not a number or longer than kLongestWait is an
// error of `field`.
inline constexpr float kLongestWait = 60.0f;
void CheckWait(engine::content::Check& check, std::string_view field, float seconds);

// Whether `object` or one below it carries a task the player walks into (a task point).
bool HoldsWalkInTask(const engine::SceneObject& object);

// Whether something in `tree` takes a level on after a task that left the player with nothing to
// do: a task point with an end action (or of a kind that hands the player on: chat, button,
// objectonly, the cutscenes, or where the player leaves the car), an authored call (a button's, a
// held button's, a timeline's) that shows the next task button, gives walking control back,
// starts the dialogue or ends the level, or a component that does so from its code when it is
// done (the activities and the checkpoint runner, named in level_checks.cpp; the kinds not built
// yet are skipped). A component type of that sort that is added later goes in that list, or a
// level using it fails the check. The test is generous: it stops only levels with none of these.
bool TakesLevelOn(const engine::SceneObject& tree);
// The level data object of `object`'s level, or else the top of its tree.
const engine::SceneObject& LevelTree(const engine::content::CheckedScene& scene,
                                     const engine::SceneObject& object);

// Where the player of `object`'s level stands when the level starts, on the navigation mesh; and
// what she is (her collider's radius and height). Nothing for a level played in the car, or
// when the start is not on the mesh (the game manager's check reports that).
struct WalkStart {
    glm::vec3 position{0.0f};                         // on the mesh
    const engine::SceneObject* switchedOn = nullptr;  // the level's data object
    std::string from;  // "PlayerPos /House/Kitchen/Places/Stove of mode 1 level 1"
    float radius = 0.3f;
    float height = 1.8f;
};
std::optional<WalkStart> StartOf(engine::content::CheckedScene& scene,
                                 const engine::SceneObject& object);

// Reports at `component` (or at `object` when null) when the player cannot walk from her
// level's start into `trigger` (the box of a task point) or, without one, to within
// kMarkerReach of `object` (a marker): names the object, what it stands in and the nearest
// place she can reach. A trigger that she can also walk into on the far side of a wall (a
// place much further away on foot than in a straight line) fires from the wrong room: that is
// reported too. Under the full check only (it builds the navigation mesh).
inline constexpr float kMarkerReach = 1.0f;
// `what` names the trigger's object in the message.
void CheckReachable(engine::content::Check& check, const engine::Component* component,
                    const engine::SceneObject& object, const engine::OrientedBox* trigger,
                    std::string_view what = "this task point");

}  // namespace game::checks
