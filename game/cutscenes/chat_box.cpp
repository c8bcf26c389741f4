/*
 * Counts dialogue requests and, for now, shows nothing on screen.
 */
#include "game/cutscenes/chat_box.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ChatBox);

void ChatBox::LevelStatements() {
    ++levelStatementsCalls;
}

}  // namespace game
