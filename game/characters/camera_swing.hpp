#pragma once
// CameraSwing: the short swing shot shared by CameraMoveLeft and CameraMoveRight. Once enabled
// (or started with CameraMove) the camera swings out for 0.5 s — its Target pushed forward along
// its own axis at Target_fwd_speed, the camera turned around the Target about the world's
// vertical axis at Cam_Rotate_Speed degrees per second (left: positive, right: negative), and
// moved up along its own axis at 1 unit per second and forward at Cam_fwd_speed — then holds
// still for 1.5 s, swings back for 0.5 s with every amount negated, and hands the camera back to
// the orbit camera on the same object. With `chat` set it holds until FunStopChat(), which swings
// it back for 0.5 s and hands over.
//
// One swing runs at a time: a CameraMove while a swing is under way is ignored.
//
// Lifecycle: a component base; the swing's routines run on its object and stop with it.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class CameraSwing : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Target;  // the point swung around
    bool chat = false;                        // hold until FunStopChat()
    float Target_fwd_speed = 0.0f;
    float Cam_Rotate_Speed = 0.0f;  // degrees per second
    float Cam_fwd_speed = 0.0f;

    // Starts the swing (the routine Moving).
    void CameraMove();
    // Ends a held swing (the routine StopChat).
    void FunStopChat();

    bool Swinging() const { return Once; }
    bool Holding() const { return hold; }
    bool MovingBack() const { return stop; }

    void Update() override;

    BOOST_DESCRIBE_CLASS(CameraSwing, (),
                         (Target, chat, Target_fwd_speed, Cam_Rotate_Speed, Cam_fwd_speed), (), ())

  protected:
    explicit CameraSwing(float turnSign) : turnSign_(turnSign) {}
    CameraSwing(const CameraSwing&) = default;

  private:
    void BeginSwing();
    void HandBack();
    engine::Routine Moving();
    engine::Routine StopChat();

    bool stop = false;  // moving back
    bool Once = false;  // the swing has been started
    bool hold = false;  // frozen
    float turnSign_;
};

}  // namespace game
