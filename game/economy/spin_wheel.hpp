#pragma once
// SpinWheel: the motion of the prize wheel, a plain object (no component). A run turns the object
// `go` about its own z axis, speeding up linearly to `speed` degrees a step and then slowing down
// linearly to rest over the last `timeToSlow` seconds, and hands the segment it stopped at (1 to
// `numberOfRewards`, counted with increasing angle from 0 degrees) to every `reward` callback.
//
// The time of a run is counted in fixed steps of 0.01 s, one step per wait (in practice one
// frame), not in measured time: a run of 2 s is always 201 steps long, and where it stops depends
// only on where it started.
//
// Lifecycle: owned by the component that runs it (SpiningManager); StartNewRun is a routine that
// must be started on that component. The routine reads the wheel's own fields across its waits
// and keeps the turned object as a Ref.
#include <functional>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/time/routine.hpp"

namespace game {

class SpinWheel {
  public:
    explicit SpinWheel(int numberOfRewards);

    float degrees;
    int numberOfRewards;
    float maxTime = 4.0f;
    float minTime = 2.0f;
    float timeToSlow = 1.0f;
    float speed = 20.0f;
    engine::Ref<engine::SceneObject> go;
    std::vector<std::function<void(int)>> reward;

    // Each setter keeps the times in order and refuses a value that would not.
    void setMaxTime(float mTime);
    void setMinTime(float mTime);
    void setSlowingTime(float time);
    void AddCallback(std::function<void(int)> callback);
    void setWheel(engine::SceneObject* wheel);

    // One run of the wheel (a routine).
    engine::Routine StartNewRun();

    // The z angle of `object`, in [0, 360).
    static float ZAngle(const engine::SceneObject& object);
    // The segment (1 to numberOfRewards) at the z angle `angle`.
    int SegmentAt(float angle) const;
};

}  // namespace game
