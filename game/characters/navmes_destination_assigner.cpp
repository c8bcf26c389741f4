/*
 * Hands a single reference to the walker beside it; each failed lookup logs and returns before the
 * walker is touched.
 */
#include "game/characters/navmes_destination_assigner.hpp"

#include "game/characters/nav_mesh_test.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(NavmesDestinationAssigner);

void NavmesDestinationAssigner::OnStart() {
    GM = GameManager::Instance.Get();
    engine::Log& log = GetWorld().GetLog();
    const GameManager* gm = GM.Get();
    if (!gm) {
        log.Warning("NavmesDestinationAssigner on {}: no GameManager, so no level to pick for",
                    Object().Path());
        return;
    }
    NavMeshTest* walker = GetComponent<NavMeshTest>();
    if (!walker) {
        log.Error("NavmesDestinationAssigner on {} has no NavMeshTest beside it", Object().Path());
        return;
    }
    const int level = gm->CurrentLevelID;
    // The range tests come first so that the index is valid when the entry itself is tested: with
    // 3 entries, level 2 is looked up, while 3 and -1 stop earlier.
    if (level < 0 || level >= static_cast<int>(Destinations.size()) || !Destinations[level]) {
        log.Error(
            "NavmesDestinationAssigner on {}: no destination for level {} (Destinations has "
            "{} entries)",
            Object().Path(), level, Destinations.size());
        return;
    }
    // The walker reads its destination afresh in Update, so the agent needs no call here.
    walker->Destination = Destinations[level];
}

}  // namespace game
