/*
 * Places a camera behind a target and eases it there. Goal computes the ideal pose; Snap applies
 * it whole, while LateUpdate only moves part of the way to its position and takes a fresh look
 * direction from there, since the goal's rotation is right only at the goal itself.
 */
#include "platform/vehicle/car_follow_camera.hpp"

#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

bool CarFollowCamera::Goal(glm::vec3& position, glm::quat& rotation) const {
    SceneObject* car = target.Get();
    if (!car) return false;
    const Transform& ct = car->GetTransform();
    glm::vec3 back = -ct.Forward();
    back.y = 0.0f;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, -1);
    const glm::vec3 carPos = ct.Position();
    position = carPos + back * distance + glm::vec3(0.0f, height, 0.0f);
    const glm::vec3 look = carPos + glm::vec3(0.0f, lookHeight, 0.0f) - position;
    rotation = glm::length(look) > 1e-4f ? LookRotation(look) : GetTransform().Rotation();
    return true;
}

void CarFollowCamera::Snap() {
    glm::vec3 p;
    glm::quat q;
    if (Goal(p, q)) GetTransform().SetPositionAndRotation(p, q);
}

void CarFollowCamera::LateUpdate() {
    const float dt = GetTime().deltaTime;
    glm::vec3 goal;
    glm::quat want;
    if (dt <= 0.0f || !Goal(goal, want)) return;
    Transform& t = GetTransform();
    // The exponential makes two half steps towards a fixed goal equal one full step; at rate 5 and
    // 1/60 s about 8% of the gap is closed.
    const glm::vec3 p = glm::mix(t.Position(), goal, 1.0f - std::exp(-followRate * dt));
    // Look at the car from where the camera now is.
    const glm::vec3 look = target->GetTransform().Position() + glm::vec3(0, lookHeight, 0) - p;
    if (glm::length(look) > 1e-4f) want = LookRotation(look);
    const glm::quat q = glm::slerp(t.Rotation(), want, 1.0f - std::exp(-turnRate * dt));
    t.SetPositionAndRotation(p, q);
}

ENGINE_REGISTER_COMPONENT(CarFollowCamera);

}  // namespace engine
