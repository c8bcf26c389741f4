#pragma once
// Time: the clock of one World. The World advances it once per frame; game time moves by the
// real frame time multiplied by the time scale, real time by the real frame time alone.
namespace engine {

struct Time {
    double time = 0.0;          // game seconds since the world started
    float deltaTime = 0.0f;     // game seconds of this frame
    double unscaledTime = 0.0;  // real seconds since the world started
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;  // 0 pauses game time
    float fixedDeltaTime = 0.02f;
    int frameCount = 0;
};

}  // namespace engine
