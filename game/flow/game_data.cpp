#include "game/flow/game_data.hpp"

#include "platform/content/asset_registry.hpp"

namespace game {

namespace {

// Registry files name the catalogue with the kind "gameData".
const bool kGameDataKind = [] {
    engine::AssetKinds::Instance().Add(engine::content::RecordAssetKind<GameData>("gameData"));
    return true;
}();

}  // namespace

}  // namespace game
