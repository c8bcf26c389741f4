/*
 * Works out where a level's player begins to walk and whether she can get to a marker or into a
 * trigger from there, and offers smaller helpers to other checks. LevelOf leads from an object to
 * its level record, StartOf turns that record into a point on the walkable mesh, and
 * CheckReachable measures from that point, passing reached triggers on to CheckThroughWalls. The
 * level's data object travels along as switchedOn, so that mesh and collider queries concern the
 * same level. The reachability checks do nothing outside the full check, and stay silent when
 * there is no start to measure from.
 */
#include "game/flow/level_checks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/tasks/task_manager.hpp"
#include "platform/anim/timeline_player.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/nav/static_nav_mesh.hpp"
#include "platform/physics/character_controller.hpp"

namespace game::checks {

namespace {

using engine::SceneObject;
using engine::content::Check;
using engine::content::CheckedScene;

// How far from the walkable floor a start may stand (across it, and above or below it).
constexpr float kStartAcross = 0.6f;
// A pose 0.5 m across and 0.9 m above its nearest floor is accepted; one 0.7 m across is refused
// at any height.
constexpr float kStartAbove = 1.0f;

// Climbs from the object through its parents, and the object itself counts as the first step, so a
// level's data object belongs to its own level.
bool IsAtOrAbove(const SceneObject& top, const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (o == &top) return true;
    return false;
}

// Leaves height out on purpose: callers that care about it compare y separately, with a limit of
// their own.
float Across(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

std::string Place(const glm::vec3& p) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
}

// How far the player's body, upright with its feet at `feet`, is from the box (0: it touches).
float BodyToBox(const glm::vec3& feet, float radius, float height, const engine::OrientedBox& box) {
    // In the box's own axes the nearest point of the box is a plain clamp to its half extents,
    // however the box is turned.
    const glm::quat inv = glm::inverse(box.rotation);
    float best = std::numeric_limits<float>::max();
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
        // Samples the body's centre line between the centres of its two rounded ends. With radius
        // 0.3 and height 1.8 that is nine points from 0.3 to 1.5, 0.15 apart. A body shorter than
        // twice its radius would give a negative span, so the max folds all samples into one
        // point.
        const float up = radius + std::max(0.0f, height - 2 * radius) * i / kSteps;
        const glm::vec3 p = inv * (feet + glm::vec3(0, up, 0) - box.center);
        // A point inside the box is left as it is by the clamp, which makes its distance 0.
        const glm::vec3 q = glm::clamp(p, -box.halfExtents, box.halfExtents);
        best = std::min(best, glm::length(p - q));
    }
    // This is measured from the centre line, not from the body's surface, so the caller compares
    // it with the radius to learn whether the body touches the box.
    return best;
}

// What a place stands in: a static collider around it at waist height, or the floor.
std::string StandsIn(CheckedScene& scene, const engine::StaticNavMesh& mesh, const glm::vec3& at,
                     const SceneObject* switchedOn) {
    const glm::vec3 waist = at + glm::vec3(0, 0.5f, 0);
    // Asked before the floor, because a place inside a collider may have walkable floor close by,
    // and the collider is the more useful thing to name.
    if (const engine::Collider* c = scene.ColliderAt(waist, switchedOn))
        return fmt::format("it stands in {} ({})", scene.PathOf(c->Object()), c->TypeName());
    // Floor within 0.2 m across means that the ground is there and the way to it is what is
    // missing. Height is not compared.
    if (auto floor = mesh.Nearest(at); floor && Across(*floor, at) < 0.2f)
        return "it stands on walkable floor that no way leads to from there";
    return "it stands where there is no walkable floor";
}

// The first place inside the trigger's footprint that is on the floor, reachable, near in a
// straight line and far on foot, with the wall in between: where it fires from the wrong room.
void CheckThroughWalls(Check& check, const engine::Component* component, const SceneObject& object,
                       const engine::OrientedBox& trigger, const WalkStart& start,
                       const glm::vec3& inside) {
    CheckedScene& scene = check.Scene();
    const engine::StaticNavMesh& mesh = scene.NavMesh(start.switchedOn);
    const glm::vec3 half = trigger.halfExtents;
    const float bottom = trigger.center.y - half.y;  // of a level box; tilted ones are rare
    constexpr float kStep = 0.25f;
    // Cells are about 0.25 m wide, from 1 to 16 a side. A half extent of 1 m gives 8 cells; one of
    // 5 m would give 40 and is held to 16, each 0.625 m wide, which bounds the number of path
    // queries for a large trigger.
    const int nx = std::clamp(static_cast<int>(std::ceil(2 * half.x / kStep)), 1, 16);
    const int nz = std::clamp(static_cast<int>(std::ceil(2 * half.z / kStep)), 1, 16);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            // The middle of the cell on the box's bottom face. With a half extent of 1 and 8
            // cells, the first one lies at -0.875.
            const glm::vec3 local(-half.x + (i + 0.5f) * 2 * half.x / nx, -half.y,
                                  -half.z + (k + 0.5f) * 2 * half.z / nz);
            const glm::vec3 sample = trigger.center + trigger.rotation * local;
            const auto floor = mesh.Nearest(sample);
            // Drops samples with no floor of their own: the nearest floor is over 0.1 m to the
            // side, more than 0.5 m below the box, or above its top.
            if (!floor || Across(*floor, sample) > 0.1f || floor->y < bottom - 0.5f ||
                floor->y > trigger.center.y + half.y)
                continue;
            const auto walk = mesh.PathLength(inside, *floor);
            const float straight = glm::distance(inside, *floor);
            // No path means that the player cannot stand there to set the trigger off. Otherwise
            // the walk must be clearly longer than the straight line: for 2 m apart it has to
            // exceed 4.5 m. The fixed 1.5 m keeps small detours over short distances from
            // counting.
            if (!walk || *walk <= straight * 1.5f + 1.5f) continue;
            const glm::vec3 up(0, 1.0f, 0);
            const engine::Collider* wall =
                scene.FirstHit(inside + up, *floor + up, start.switchedOn);
            // The line is drawn 1 m above the floor at both ends. A long way round something lower
            // than that is not a wall between rooms.
            if (!wall) continue;
            const std::string message = fmt::format(
                "its trigger reaches through {} to {}, {:.1f} m from its middle but {:.1f} m on "
                "foot: the point fires from the wrong room (make the trigger smaller or move it "
                "away from the wall)",
                scene.PathOf(wall->Object()), Place(*floor), straight, *walk);
            if (component)
                check.ErrorAt(*component, "", message);
            else
                check.ErrorAt(object, message);
            // One bad place is enough to report the trigger, so the remaining cells are not tried.
            return;
        }
}

}  // namespace

// Returns the first record whose data object is the given object or one of its ancestors, going by
// manager, mode and level. A data object used by two records therefore resolves to the earlier
// one. The result points into the manager's own list and must not outlive a change to it.
std::optional<LevelOfObject> LevelOf(const CheckedScene& scene, const SceneObject& object) {
    for (const GameManager* gm : scene.All<GameManager>())
        for (size_t m = 0; m < gm->gameModes.size(); ++m)
            for (size_t l = 0; l < gm->gameModes[m].levels.size(); ++l) {
                const GameManager::levels& r = gm->gameModes[m].levels[l];
                if (const SceneObject* data = r.levelsData.Get();
                    data && IsAtOrAbove(*data, object))
                    return LevelOfObject{gm, static_cast<int>(m), static_cast<int>(l), &r};
            }
    return std::nullopt;
}

// Counts from one, as the messages about modes do: mode 0, level 2 reads "mode 1 level 3".
std::string Describe(const LevelOfObject& level) {
    return fmt::format("mode {} level {}", level.mode + 1, level.level + 1);
}

// One finding at two strengths: an error under the full check, a warning otherwise.
void Mistake(Check& check, std::string_view field, std::string message) {
    if (check.Full())
        check.Error(field, std::move(message));
    else
        check.Warning(field, std::move(message));
}

void MistakeAt(Check& check, const engine::Component& component, std::string_view field,
               std::string message) {
    if (check.Full())
        check.ErrorAt(component, field, std::move(message));
    else
        check.WarningAt(component, field, std::move(message));
}

// The test for a finite number comes first because NaN is neither below zero nor above the limit
// and would pass both comparisons. Zero and exactly kLongestWait are accepted.
void CheckWait(Check& check, std::string_view field, float seconds) {
    if (!std::isfinite(seconds))
        check.Error(field, "a wait must be a number of seconds");
    else if (seconds < 0)
        check.Error(field, fmt::format("a wait cannot be negative ({} s)", seconds));
    else if (seconds > kLongestWait)
        check.Error(field, fmt::format("a wait of {} s is longer than any task waits (at most {} "
                                       "s): the player would stand there with nothing to do",
                                       seconds, kLongestWait));
}

namespace {

// The task on the object that the player sets off by walking in, if any (the kinds not built
// yet are skipped).
const engine::Component* WalkInTask(const SceneObject& object) {
    // Looked up by name in the type registry, so a name with no registered type finds nothing and
    // is skipped.
    static const char* const kTypes[] = {"TaskManager", "TaskMasterPro", "Checkpoint"};
    for (const auto& c : object.Components())
        for (const char* name : kTypes)
            if (const engine::TypeInfo* t = engine::TypeRegistry::Instance().Find(name);
                t && t->isInstance && t->isInstance(*c))
                return c.get();
    return nullptr;
}

// The markers that no point holds, and the points of the kinds that have no check of their own
// walked to (a task point's own check does that).
void CheckMarkers(Check& check, const SceneObject& o, bool inPoint) {
    // Visits the whole tree below the object. A TaskManager is left out here but still counts as a
    // point, so the markers it holds are not reported a second time.
    const engine::Component* task = WalkInTask(o);
    if (task && !dynamic_cast<const TaskManager*>(task)) {
        for (const engine::Collider* c : o.GetComponents<engine::Collider>())
            if (c->isTrigger && c->Enabled()) {
                const engine::OrientedBox box = c->WorldBox();
                CheckReachable(check, task, o, &box);
                // The first enabled trigger stands for the object; further ones are not walked to.
                break;
            }
    }
    // Set before the marker test, so that a marker on the task's own object counts as held. It is
    // passed down by value, so it covers the children without reaching the object's siblings.
    inPoint = inPoint || task;
    if (!inPoint && o.Tag() == "Marker") CheckReachable(check, nullptr, o, nullptr);
    for (const auto& child : o.Children())
        CheckMarkers(check, *child, inPoint);
}

}  // namespace

bool HoldsWalkInTask(const SceneObject& object) {
    if (WalkInTask(object)) return true;
    for (const auto& child : object.Children())
        if (HoldsWalkInTask(*child)) return true;
    return false;
}

// Looks through the tree for a sign that the level can go on from here: a task point that ends
// something, an authored call to one of the known methods, or one of the activity components. The
// first sign found ends the search.
bool TakesLevelOn(const SceneObject& tree) {
    // Compared with the authored method name alone, whatever object the call is made on. A method
    // renamed elsewhere has to be renamed here too, or levels that rely on it will seem to stop.
    static const char* const kCalls[] = {"OnButton",
                                         "LevelComplete",
                                         "levelup",
                                         "ShowLevelScucsses",
                                         "CharacterControls",
                                         "controls",
                                         "CharacterControlsOn",
                                         "LevelStatements"};
    static const char* const kActivities[] = {"PoreJuice",  "CleanUpPet", "DelayT",
                                              "DressPress", "CarLeave",   "TaskMasterPro"};
    for (const auto& c : tree.Components()) {
        // Any task point with an end of its own (or that hands the player on by its kind): the
        // check errs on the side of a level that goes on.
        if (const auto* point = dynamic_cast<const TaskManager*>(c.get()))
            if (point->endt != TaskManager::endtask::none || point->carleave ||
                (point->Mtask != TaskManager::Maintask::none &&
                 point->Mtask != TaskManager::Maintask::simpletask &&
                 point->Mtask != TaskManager::Maintask::otherModel &&
                 point->Mtask != TaskManager::Maintask::fade &&
                 point->Mtask != TaskManager::Maintask::pic &&
                 point->Mtask != TaskManager::Maintask::picdown &&
                 point->Mtask != TaskManager::Maintask::cut))
                return true;
        for (const engine::EventCall* call : engine::content::AuthoredCalls(*c))
            for (const char* method : kCalls)
                if (call->method == method) return true;
        for (const char* name : kActivities)
            if (const engine::TypeInfo* t = engine::TypeRegistry::Instance().Find(name);
                t && t->isInstance && t->isInstance(*c))
                return true;
    }
    for (const auto& child : tree.Children())
        if (TakesLevelOn(*child)) return true;
    return false;
}

// The tree to search for an object: its level's data object if it is in a level, otherwise the
// scene's top object above it.
const SceneObject& LevelTree(const CheckedScene& scene, const SceneObject& object) {
    if (const auto level = LevelOf(scene, object))
        if (const SceneObject* data = level->record->levelsData.Get()) return *data;
    return scene.TopOf(object);
}

// Under the full check, every marker that the player is sent to (an object tagged "Marker", as
// the minimap and the autoplay bot see them) and that no task point holds, and every checkpoint
// (TaskMasterPro, Checkpoint): a task point's marker is checked with its point.
ENGINE_REGISTER_SCENE_CHECK([](Check& check) {
    if (!check.Full()) return;
    for (const SceneObject* root : check.Scene().Roots())
        CheckMarkers(check, *root, false);
});

// Gives the start snapped to the mesh, together with the body's size and words for the messages.
// An empty result means that there is nothing to measure from: a car level, no pose and no player,
// or a place too far from the floor.
std::optional<WalkStart> StartOf(CheckedScene& scene, const SceneObject& object) {
    WalkStart start;
    const SceneObject* player = nullptr;
    glm::vec3 from;
    if (const auto level = LevelOf(scene, object)) {
        const auto kind = level->record->levelPlayer;
        if (kind == GameManager::levels::LevelPlayer::CarPlayer) return std::nullopt;
        const size_t index = static_cast<size_t>(kind);
        // A kind with no entry in Players leaves player empty. PlayerPos can still supply the
        // place, and the body then keeps WalkStart's default size.
        if (index < level->manager->Players.size()) player = level->manager->Players[index].Get();
        const SceneObject* pose = level->record->PlayerPos.Get();
        // Without a start pose the level begins where the character stands, so that position is
        // used and the message says so.
        if (!pose) pose = player;
        if (!pose) return std::nullopt;
        from = pose->GetTransform().Position();
        start.switchedOn = level->record->levelsData.Get();
        start.from = fmt::format("{} {} of {}", pose == player ? "where the player" : "PlayerPos",
                                 scene.PathOf(*pose), Describe(*level));
    } else {
        // A scene without levels (a tour): from where its player stands.
        for (const engine::CharacterController* c : scene.All<engine::CharacterController>())
            if (c->Object().Tag() == "Player" && scene.ActiveWith(c->Object())) {
                player = &c->Object();
                break;
            }
        if (!player) return std::nullopt;
        from = player->GetTransform().Position();
        start.from = fmt::format("where the player {} stands", scene.PathOf(*player));
    }
    if (player)
        if (const auto* body = player->GetComponent<engine::CharacterController>()) {
            start.radius = body->radius;
            start.height = body->height;
        }
    const engine::StaticNavMesh& mesh = scene.NavMesh(start.switchedOn);
    // Across and height are tested apart, as the two limits differ. Without this, a pose in the
    // void would be moved to some distant floor and all reachability measured from the wrong
    // place.
    const auto onMesh = mesh.Nearest(from);
    if (!onMesh || Across(*onMesh, from) > kStartAcross ||
        std::abs(onMesh->y - from.y) > kStartAbove)
        return std::nullopt;
    start.position = *onMesh;
    return start;
}

// Finds the reachable place nearest to the target and asks whether it is near enough. With a
// trigger the target is the middle of its box, otherwise the object's own position.
void CheckReachable(Check& check, const engine::Component* component, const SceneObject& object,
                    const engine::OrientedBox* trigger, std::string_view what) {
    if (!check.Full()) return;
    CheckedScene& scene = check.Scene();
    const auto start = StartOf(scene, object);
    // A start that cannot be used is not the fault of this object. CheckStart reports it once for
    // the level, and not again for each of its points.
    if (!start) return;
    const engine::StaticNavMesh& mesh = scene.NavMesh(start->switchedOn);
    const glm::vec3 at = object.GetTransform().Position();
    const glm::vec3 target = trigger ? trigger->center : at;
    const auto near = mesh.NearestReachable(start->position, target);
    if (!near) return;
    // A trigger is reached when the body touches its box: with radius 0.3, a box 0.25 m from the
    // centre line counts and one at 0.35 m does not. A marker has no box, so it has a limit across
    // and another of 1.5 m in height, which keeps the floor above or below from counting.
    const bool reached =
        trigger ? BodyToBox(*near, start->radius, start->height, *trigger) <= start->radius
                : Across(*near, target) <= kMarkerReach && std::abs(near->y - target.y) <= 1.5f;
    if (reached) {
        // Asked of reached triggers alone, because it compares walks that begin at the reachable
        // place just found.
        if (trigger) CheckThroughWalls(check, component, object, *trigger, *start, *near);
        return;
    }
    const std::string message = fmt::format(
        "the player cannot walk {} from {}: {}; the nearest place she can reach is {}, {:.1f} m "
        "away",
        trigger ? fmt::format("into {}", what) : std::string("to this marker"), start->from,
        StandsIn(scene, mesh, at, start->switchedOn), Place(*near), Across(*near, target));
    // Naming the component points to the task at fault; a bare marker has none, so the object is
    // named.
    if (component)
        check.ErrorAt(*component, "", message);
    else
        check.ErrorAt(object, message);
}

}  // namespace game::checks
