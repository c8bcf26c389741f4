#pragma once
// Touch: one finger on the screen as one frame of Input reports it. Plain values copied out of
// (or referenced inside) the Input that made them; a reference stays valid until the next
// Input::BeginFrame or Input::ResetAll.
#include <glm/vec2.hpp>

#include <boost/describe/enum.hpp>

namespace engine {

// Began: the finger went down since the last frame (reported for exactly one frame).
// Moved / Stationary: held, and its position changed / did not change since the last frame.
// Ended / Canceled: lifted / taken away by the system; reported for exactly one frame, after
// which the touch is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
BOOST_DESCRIBE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // change of position since the last frame (zero on Began)
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
