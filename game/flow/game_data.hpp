#pragma once
// GameData: the level catalogue — one GameMode per play mode, in mode order (0, 1, 2), each with
// its level block: how many levels the mode has and the sprites of its level buttons. Shared by
// the gameplay scene (GameManager) and the selection screen.
//
// An authored data asset of kind "gameData" in a registry file of content/assets/:
//   {"kind": "gameData", "name": "Catalogue",
//    "gameModes": [{"modeName": "Career", "levels": {"count": 17}}, ...]}
// The Assets service owns it; components hold it as engine::Asset<GameData>. Read-only at run
// time.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/assets.hpp"
#include "platform/ui/sprite.hpp"

namespace game {

struct Level {
    int count = 0;  // levels in the mode
    engine::Asset<engine::Sprite> levelIcon;
    engine::Asset<engine::Sprite> lockImage;
    engine::Asset<engine::Sprite> SkipLevelImage;
};
BOOST_DESCRIBE_STRUCT(Level, (), (count, levelIcon, lockImage, SkipLevelImage))

struct GameMode {
    std::string modeName;
    Level levels;
    engine::Asset<engine::Sprite> modeButtonSprite;
};
BOOST_DESCRIBE_STRUCT(GameMode, (), (modeName, levels, modeButtonSprite))

struct GameData {
    std::string name;  // the asset's name, as the registry gives it
    std::vector<GameMode> gameModes;
};
BOOST_DESCRIBE_STRUCT(GameData, (), (name, gameModes))

}  // namespace game
