/*
 * Turns a scene object for a random time and reports the segment it rests on. The setters fix the
 * times beforehand; StartNewRun draws the run's length from them once, but reads timeToSlow and
 * speed again at each step. After the last step ZAngle and SegmentAt turn the resting rotation
 * into the number passed to the callbacks.
 */
#include "game/economy/spin_wheel.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

namespace game {

SpinWheel::SpinWheel(int rewards)
    : degrees(rewards > 0 ? 360.0f / static_cast<float>(rewards) : 0.0f),
      numberOfRewards(rewards) {}

void SpinWheel::setMaxTime(float mTime) {
    // A refused value leaves the old one, so order matters: from the defaults 4 and 2,
    // setMaxTime(1) is refused until setMinTime(1) has been called.
    if (mTime >= minTime) maxTime = mTime;
}

void SpinWheel::setMinTime(float mTime) {
    if (mTime <= maxTime) minTime = mTime;
}

void SpinWheel::setSlowingTime(float time) {
    if (time < maxTime - minTime) timeToSlow = time;
}

void SpinWheel::AddCallback(std::function<void(int)> callback) {
    reward.push_back(std::move(callback));
}

void SpinWheel::setWheel(engine::SceneObject* wheel) {
    go = wheel;
}

float SpinWheel::ZAngle(const engine::SceneObject& object) {
    const float z = object.GetTransform().LocalEulerAngles().z;
    const float a = std::fmod(z, 360.0f);
    // fmod keeps the sign of z, so -90 stays -90 here and becomes 270.
    return a < 0.0f ? a + 360.0f : (a >= 360.0f ? 0.0f : a);
}

int SpinWheel::SegmentAt(float angle) const {
    // Needs an angle below 360. With 8 segments, 100 degrees gives 2.22, cut to 2, so segment 3.
    return static_cast<int>(angle / 360.0f * static_cast<float>(numberOfRewards)) + 1;
}

engine::Routine SpinWheel::StartNewRun() {
    engine::SceneObject* wheel = go.Get();
    if (!wheel) co_return;
    const float r = wheel->GetWorld().GetRandom().Range(minTime, maxTime);
    float timeRemaining = r;
    float timePassed = 0.0f;
    do {
        co_await engine::Wait(0.01);
        timeRemaining -= 0.01f;
        // With r = 2 and timeToSlow = 1, the factor is 0.5 after 0.5 s, and 0.25 when 0.25 s
        // remain.
        timePassed += 0.01f;
        // (A slowing time of 0 ends the run at full stop rather than dividing by it.)
        const float factor = timeRemaining <= timeToSlow
                                 ? (timeToSlow > 0.0f ? timeRemaining / timeToSlow : 0.0f)
                                 : timePassed / (r - timeToSlow);
        // The object may be destroyed during the wait; the run then ends without calling back.
        wheel = go.Get();
        if (!wheel) co_return;
        engine::Transform& t = wheel->GetTransform();
        t.SetLocalRotation(t.LocalRotation() *
                           glm::angleAxis(glm::radians(speed * factor), glm::vec3(0, 0, 1)));
    } while (timeRemaining > 0.0f);
    const int segment = SegmentAt(ZAngle(*wheel));
    // A callback may add another; the ones there when the run ended are called.
    const std::vector<std::function<void(int)>> callbacks = reward;
    for (const auto& callback : callbacks)
        if (callback) callback(segment);
}

}  // namespace game
