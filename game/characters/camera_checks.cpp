// The checks of the cameras' authored values (platform/content/content_checks.hpp), under
// --check-content: where the orbit camera starts in every level of the scene's game manager, and
// where every success shot starts, must be open space (no collider there) with a clear line to
// the player's head. Otherwise the level opens, or ends, with the camera in a wall or behind a
// cupboard.
//
// The orbit camera's start is worked out as the camera places itself in its first frame: the
// level's player at its start pose (PlayerPos), turned by modeRotations (or the start pose's
// heading when the table has no entry), at the character's look height and distance
// (PlayersCameCangfigratons) and pitch 0. The player's head is the top of its character capsule.
// A success shot starts at its View; an entry without one starts where the orbit camera is and is
// not checked. Its player stands at the entry's Target.
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "game/characters/players_came_cangfigratons.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/characters/success_camera.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/content/content_checks.hpp"
#include "platform/physics/character_controller.hpp"

namespace game {

namespace {

using engine::SceneObject;
using engine::content::Check;

// The top of the character's capsule (the middle of its head), for a character standing at
// `feet` turned by `yaw` degrees.
glm::vec3 HeadAt(const SceneObject* character, const glm::vec3& feet, float yaw) {
    const auto* capsule =
        character ? character->GetComponent<engine::CharacterController>() : nullptr;
    if (!capsule) return feet + glm::vec3(0.0f, 1.5f, 0.0f);
    const glm::vec3 middle = feet + engine::EulerToQuat({0.0f, yaw, 0.0f}) * capsule->center;
    return middle + glm::vec3(0.0f, std::max(0.0f, capsule->height * 0.5f - capsule->radius), 0.0f);
}

// What is wrong with a camera at `eye` looking at `head` in the scene with `level` switched on;
// empty when it stands in open space with a clear line.
std::string Blocked(const engine::content::CheckedScene& scene, const glm::vec3& eye,
                    const glm::vec3& head, const SceneObject* level) {
    if (const engine::Collider* inside = scene.ColliderAt(eye, level))
        return fmt::format("stands inside {}", scene.PathOf(inside->Object()));
    glm::vec3 at;
    if (const engine::Collider* hit = scene.FirstHit(eye, head, level, &at))
        return fmt::format("sees the player through {} (at ({:.2f}, {:.2f}, {:.2f}))",
                           scene.PathOf(hit->Object()), at.x, at.y, at.z);
    return {};
}

std::string Point(const glm::vec3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

void CheckOrbitStarts(const RPGCamera& camera, Check& check) {
    const auto& scene = check.Scene();
    for (const GameManager* gm : scene.All<GameManager>())
        for (size_t m = 0; m < gm->gameModes.size(); ++m) {
            const auto& levels = gm->gameModes[m].levels;
            for (size_t l = 0; l < levels.size(); ++l) {
                const GameManager::levels& record = levels[l];
                const SceneObject* start = record.PlayerPos.Get();
                const size_t kind = static_cast<size_t>(record.levelPlayer);
                if (!start || record.levelPlayer == GameManager::levels::LevelPlayer::CarPlayer ||
                    kind >= gm->Players.size() || !gm->Players[kind])
                    continue;  // the game manager's check reports what is missing
                const SceneObject* player = gm->Players[kind].Get();
                float height = camera.targetHeight, distance = camera.distance;
                if (const auto* config = player->GetComponent<PlayersCameCangfigratons>()) {
                    height = config->Heigth;
                    distance = config->Distance;
                }
                const glm::vec3 feet = start->GetTransform().Position();
                const float heading = start->GetTransform().EulerAngles().y;
                std::string turned =
                    fmt::format("the start pose {}'s heading", scene.PathOf(*start));
                float yaw = heading;
                if (m < camera.modeRotations.size() &&
                    l < camera.modeRotations[m].levelRotations.size()) {
                    yaw = camera.modeRotations[m].levelRotations[l];
                    turned = fmt::format("modeRotations[{}].levelRotations[{}]", m, l);
                }
                const glm::quat rotation = engine::EulerToQuat({0.0f, yaw, 0.0f});
                const glm::vec3 eye =
                    feet - rotation * glm::vec3(camera.targetSide, 0.0f, 1.0f) * distance +
                    glm::vec3(0.0f, height, 0.0f);
                const std::string why =
                    Blocked(scene, eye, HeadAt(player, feet, heading), record.levelsData.Get());
                if (!why.empty())
                    check.Error("modeRotations",
                                fmt::format("mode {} level {}: the orbit camera starts at {}, "
                                            "{} m behind the player at {} turned by {}, and {}: "
                                            "turn the start pose or give the level a starting "
                                            "yaw that looks across the room",
                                            m + 1, l + 1, Point(eye), distance,
                                            scene.PathOf(*start), turned, why));
            }
        }
}

void CheckSuccessShots(const SuccessCamera& camera, Check& check) {
    const auto& scene = check.Scene();
    const GameManager* gm = nullptr;
    for (const GameManager* g : scene.All<GameManager>())
        gm = g;
    for (size_t m = 0; m < camera.Modes.size(); ++m)
        for (size_t l = 0; l < camera.Modes[m].IDTarget.size(); ++l) {
            const SuccessCamera::Targets& shot = camera.Modes[m].IDTarget[l];
            const SceneObject* view = shot.View.Get();
            if (!view) continue;
            const std::string field = fmt::format("Modes[{}].IDTarget[{}]", m, l);
            const SceneObject* target = shot.Target.Get();
            if (!target) {
                check.Error(field + ".Target",
                            "the shot has a View and no Target: name where the player stands "
                            "when the level is won");
                continue;
            }
            const SceneObject* level = nullptr;
            const SceneObject* player = nullptr;
            if (gm && m < gm->gameModes.size() && l < gm->gameModes[m].levels.size()) {
                const auto& record = gm->gameModes[m].levels[l];
                level = record.levelsData.Get();
                const size_t kind = static_cast<size_t>(record.levelPlayer);
                if (kind < gm->Players.size()) player = gm->Players[kind].Get();
            }
            const glm::vec3 eye = view->GetTransform().Position();
            const std::string why = Blocked(scene, eye,
                                            HeadAt(player, target->GetTransform().Position(),
                                                   target->GetTransform().EulerAngles().y),
                                            level);
            if (!why.empty())
                check.Error(field + ".View",
                            fmt::format("mode {} level {}: the success shot starts at {} ({}), "
                                        "and {}: put the view where it sees the player at {}",
                                        m + 1, l + 1, scene.PathOf(*view), Point(eye), why,
                                        scene.PathOf(*target)));
        }
}

}  // namespace

ENGINE_REGISTER_CHECK(RPGCamera, [](const RPGCamera& camera, Check& check) {
    if (check.Full()) CheckOrbitStarts(camera, check);
});

ENGINE_REGISTER_CHECK(SuccessCamera, [](const SuccessCamera& camera, Check& check) {
    if (check.Full()) CheckSuccessShots(camera, check);
});

}  // namespace game
