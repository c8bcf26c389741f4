#include "game/cutscenes/chat_box.hpp"

#include "platform/content/content_checks.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ChatBox);
// Plays no dialogue yet: the content checks refuse a level that hands the player to it.
ENGINE_REGISTER_STAND_IN(ChatBox);

void ChatBox::LevelStatements() {
    ++levelStatementsCalls;
}

}  // namespace game
