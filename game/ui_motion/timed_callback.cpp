#include "game/ui_motion/timed_callback.hpp"

namespace game {

void TimedCallback::TryInvoke(float currentTime) {
    if (isFired || currentTime < time) return;
    // Marked first: the callback counts as fired even when its action throws.
    isFired = true;
    if (action) action();
}

}  // namespace game
