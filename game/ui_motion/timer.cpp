#include "game/ui_motion/timer.hpp"

#include <cstdio>
#include <exception>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace game {

namespace {

void Report(engine::LogLevel level, const char* message) {
    if (engine::World* world = engine::World::Current()) {
        world->GetLog().Write(level, message);
    } else {
        std::fprintf(stderr, "%s\n", message);
    }
}

}  // namespace

Timer& Timer::SetOwner(engine::SceneObject* newOwner) {
    if (!newOwner) {
        Report(engine::LogLevel::Error, "Setting a null owner is not allowed.");
        return *this;
    }
    owner = newOwner;
    ownerIsSet = true;
    return *this;
}

Timer& Timer::AddOnUpdateAction(std::function<void(float)> onUpdateAction) {
    onUpdateActions.push_back(std::move(onUpdateAction));
    return *this;
}

std::shared_ptr<TimedCallback> Timer::AddCallback(std::shared_ptr<TimedCallback> callback) {
    timedCallbacks.push_back(callback);
    return callback;
}

bool Timer::OwnerGone() const {
    const engine::SceneObject* o = owner.Get();
    // An object whose destruction is queued for the end of the frame counts as gone already:
    // a loading panel replaced in this frame must not finish in it.
    return !o || o->IsDestroying();
}

void Timer::Tick(float deltaTime) {
    if (isFinished) {
        Report(engine::LogLevel::Warning, "Timer already finished, It shouldn't be ticked again");
        return;
    }
    if (ownerIsSet && OwnerGone()) {
        isFinished = true;
        return;
    }
    passedTime += deltaTime;
    // Index loops: an action may add more actions or callbacks to this timer.
    for (size_t i = 0; i < onUpdateActions.size(); ++i)
        if (auto action = onUpdateActions[i]) action(passedTime);
    for (size_t i = 0; i < timedCallbacks.size(); ++i)
        if (auto callback = timedCallbacks[i]) callback->TryInvoke(passedTime);
    if (passedTime >= totalTime) {
        if (auto finish = onFinishAction) {
            try {
                finish();
            } catch (const std::exception& e) {
                std::printf("%s\n", e.what());
            } catch (...) {
                std::printf("Timer finish action failed\n");
            }
        }
        isFinished = true;
    }
}

}  // namespace game
