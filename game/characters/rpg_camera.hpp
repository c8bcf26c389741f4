#pragma once
// RPGCamera: the third-person orbit camera of walking play, on the main camera object. After
// every frame it turns by the touch pad (axes "Mouse X" and "Mouse Y", times xSpeed or ySpeed
// times 0.02 per frame — per frame, not per second, so a faster frame rate turns faster), keeps
// the pitch inside [yMinLimit, yMaxLimit], places itself `distance` behind and `targetHeight`
// above its target (shifted sideways by targetSide × distance along its own right axis), turns
// the target to its yaw while a movement axis ("Horizontal" or "Vertical") is non-zero (and the
// target walks: a character whose collider a task has switched off keeps the heading the task
// gave it, though a key may still be held; a phone hides its stick then), and pulls
// itself in front of walls tagged "Wall" between the look point and the camera (other objects in
// the way leave it where it is).
//
// The wall check's line cast skips trigger volumes, since they are invisible: a trigger tagged
// "Wall" never pulls the camera in, and a trigger (a task point, a door volume) standing between
// the look point and a wall does not hide the wall behind it. A cast that met triggers would stop
// at the nearest one and pull in only when that one were tagged "Wall".
//
// Two more steps keep the player in view when the camera object carries an engine Camera. The
// near plane is kept out of walls: after the line cast, a sphere as large as the near plane's
// reach is swept from the look point to the camera (the target and what it carries left out),
// and when the nearest thing it meets is tagged "Wall" the camera stops where the sphere did, so
// a wall the line only grazes no longer shows its inside. (A sphere smaller than the 0.1 skin
// never moves a camera the line cast has already put in front of a wall.) And the camera never
// shows the inside of the target: when it comes closer to the target's character capsule than
// the capsule is wide, the target's shapes fade (ShapeRenderer::opacity), and they are gone by
// the time the near plane reaches it; they come back when the camera moves off, the target
// changes or the orbit camera is disabled. Every frame it places the camera it tells the engine
// Camera that it follows its target (Camera::SetFollowing), which is how the engine can tell a
// follow frame from a scripted shot.
//
// StartRotating is the hand-over after a scripted shot: the camera glides over
// `transitionDuration` seconds (ease-in-out sine) to a marker behind the target's heading (made
// once per camera and carried by the player object of the first hand-over) and then orbits again
// from the target's yaw. During the glide the tween owns the pose; the touch pad still changes the
// angles and the wall check still runs.
//
// Starting yaw: `modeRotations[mode].levelRotations[level]` of the level the game manager has
// chosen. GameManager chooses the level when it is created and then re-aims an orbit camera that
// was created before it, so the yaw is right whichever of the two the scene creates first. A
// mode or level missing from the table is logged (info) and the camera starts behind the level's
// start pose (`PlayerPos`, where the level start puts the player), or behind the target's heading
// when the level has none.
//
// Lifecycle: a component on the main camera. The static RPG is the latest one created; it reads
// empty once that one is destroyed. Disabling it stops the orbit; a glide it started runs on.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/static_instance.hpp"
#include "platform/tween/tweens.hpp"

namespace engine {
class Camera;
}

namespace game {

class GameManager;

class RPGCamera : public engine::Component {
  public:
    // The starting yaw, in degrees, of each level of one mode.
    struct ModeRotation {
        std::vector<float> levelRotations;
        BOOST_DESCRIBE_CLASS(ModeRotation, (), (levelRotations), (), ())
    };

    static inline engine::StaticInstance<RPGCamera> RPG;

    engine::Ref<engine::SceneObject> target;  // orbited, looked at and turned
    float targetHeight = 1.2f;
    float targetSide = -0.15f;  // fraction of distance; negative: camera right of the target
    float distance = 4.0f;
    float xSpeed = 250.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -10.0f;
    float yMaxLimit = 70.0f;
    float x = 0.0f;  // yaw, degrees
    std::vector<ModeRotation> modeRotations;
    float transitionDuration = 2.0f;
    engine::Ref<engine::SceneObject> Player;  // carries the hand-over marker; LevelPlayer if empty

    // The hand-over: glide behind the target's heading, then orbit from its yaw.
    void StartRotating();
    // The same hand-over without the glide.
    void WithoutLerpRotating();
    // Makes the hand-over marker, once per camera.
    void Initialize();
    // Repeats the creation-time set-up: the starting yaw, pitch 0, a frozen physics body.
    void callAngle();

    float Y() const { return y; }
    bool IsTransitioning() const { return isTransitioning; }
    engine::SceneObject* TempTarget() const { return tempTarget.Get(); }
    // Brings an angle from (-720, 720) into (-360, 360] and clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    // The opacity the target's shapes have now (1 unless the camera is close to it).
    float TargetOpacity() const { return fadedOpacity_; }

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    BOOST_DESCRIBE_CLASS(RPGCamera, (),
                         (target, targetHeight, targetSide, distance, xSpeed, ySpeed, yMinLimit,
                          yMaxLimit, x, modeRotations, transitionDuration, Player, StartRotating,
                          WithoutLerpRotating, Initialize, callAngle),
                         (), ())

  private:
    GameManager* Manager();
    float StartingYaw();
    float TargetYaw() const;
    void StopGlide();
    void WallCheck();
    void ClearNearPlane(const engine::Camera& view);
    void FadeTarget(const engine::Camera& view);
    void SetFade(engine::SceneObject* object, float opacity);

    float y = 0.0f;
    engine::Ref<GameManager> GM;
    bool isTransitioning = false;
    engine::Ref<engine::SceneObject> tempTarget;
    engine::Tween glideMove_;
    engine::Tween glideRotate_;
    bool warnedNoTarget_ = false;
    engine::Ref<engine::SceneObject> faded_;  // whose shapes are faded now, if any
    float fadedOpacity_ = 1.0f;
};

}  // namespace game
