/*
 * Turns polled touch or mouse input into the drag of one scene object and settles where it ends
 * up. Update reads the pointer and calls TryStartDrag, DragTo and EndDrag, which share isDragging,
 * the grab depth and the grab offset; TryStartDrag sets all three before DragTo uses them. EndDrag
 * either calls Place, which sets isPlaced for good and passes the turn to nextObject, or leaves
 * the object to return to startPos.
 */
#include "game/characters/drag_objects_universal.hpp"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "game/activities/color_changer.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/time/time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(DragObjectsUniversal);

namespace {

// An unset reference is skipped, so panels, hints and markers may be left unassigned.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

void EnableCollider(engine::SceneObject& object, bool enabled) {
    if (auto* collider = object.GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

}  // namespace

// A game manager camera object without a Camera component also falls through to the scene's main
// camera. If neither is found, TryStartDrag returns before it changes anything.
void DragObjectsUniversal::OnCreate() {
    const GameManager* gm = GameManager::Instance.Get();
    if (gm && gm->MainCamera) cam = gm->MainCamera->GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::Main(GetWorld());
    if (!cam) GetWorld().GetLog().Error("Camera not found!");
}

void DragObjectsUniversal::OnStart() {
    if (const GameManager* gm = GameManager::Instance.Get()) {
        SetActive(gm->TasProPar, true);
        if (engine::Text* caption = gm->Textshow.Get()) {
            caption->SetText("");
            caption->SetText(text);
        }
        if (engine::Button* button = gm->TaskPerfrome.Get()) button->Object().SetActive(false);
        if (GetWorld().Prefs().GetInt(keys::FirstDrag) != 1) SetActive(gm->DragTutorial, true);
    }
    // Both ways back, the glide in Update and the jump in EndDrag, aim at this position, so it is
    // taken before input can move the object.
    startPos = GetTransform().Position();
    // Without its collider the next object cannot be hit by the grab ray; Place switches it on
    // again.
    if (engine::SceneObject* next = nextObject.Get()) EnableCollider(*next, false);
}

void DragObjectsUniversal::Update() {
    if (isPlaced) return;
    const engine::Input& input = GetWorld().GetInput();
    // While a touch exists the mouse is not read, so the two cannot drive the drag in the same
    // frame.
    if (input.TouchCount() > 0) {
        // Only the first finger drives the drag.
        const engine::Touch& touch = input.GetTouch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                TryStartDrag(touch.position);
                break;
            case engine::TouchPhase::Moved:
                if (isDragging) DragTo(touch.position);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                EndDrag();
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
    } else if (input.GetMouseButtonDown(0)) {
        TryStartDrag(input.MousePosition());
    } else if (input.GetMouseButton(0)) {
        if (isDragging) DragTo(input.MousePosition());
    } else if (input.GetMouseButtonUp(0)) {
        EndDrag();
    }

    // isPlaced is tested again because EndDrag may have placed the object earlier in this same
    // call; the glide would then pull it off its target.
    if (!isDragging && !isPlaced && smoothReturn) {
        // At returnSpeed 10 a 0.02 s frame covers 0.2 of the remaining way: 1 m left becomes 0.8,
        // then 0.64. The cap at 1 keeps a long frame from overshooting.
        const float share = std::min(1.0f, GetTime().deltaTime * returnSpeed);
        engine::Transform& t = GetTransform();
        t.SetPosition(t.Position() + (startPos - t.Position()) * share);
    }
}

void DragObjectsUniversal::TryStartDrag(glm::vec2 screen) {
    const engine::Camera* camera = cam.Get();
    if (!camera) return;
    SetActive(Refrencetarget, true);
    if (const GameManager* gm = GameManager::Instance.Get()) {
        SetActive(gm->TasProPar, false);
        SetActive(gm->DragTutorial, false);
    }
    GetWorld().Prefs().SetInt(keys::FirstDrag, 1);

    engine::RaycastHit hit;
    const engine::Ray ray = camera->ScreenPointToRay(screen);
    if (!GetWorld().Get<engine::Physics>().Raycast(ray, std::numeric_limits<float>::infinity(),
                                                   hit))
        return;
    if (hit.object != &Object()) return;

    isDragging = true;
    const glm::vec3 position = GetTransform().Position();
    // Keeps the depth at the moment of the grab, since a screen point alone does not fix a world
    // position.
    zDistanceToCamera = camera->WorldToScreenPoint(position).z;
    // Without the offset the object's origin would jump to the finger. Origin at x 2.0 and finger
    // at 1.7 give 0.3, so a finger at 2.5 puts the object at 2.8.
    offset = position - camera->ScreenToWorldPoint(glm::vec3(screen, zDistanceToCamera));
}

void DragObjectsUniversal::DragTo(glm::vec2 screen) {
    const engine::Camera* camera = cam.Get();
    if (!isDragging || !camera) return;
    GetTransform().SetPosition(camera->ScreenToWorldPoint(glm::vec3(screen, zDistanceToCamera)) +
                               offset);
}

void DragObjectsUniversal::EndDrag() {
    // A release after a press that missed the object ends here.
    if (!isDragging) return;
    isDragging = false;
    engine::SceneObject* target = targetPosition.Get();
    // The limit is inclusive; without a target the object is never placed.
    if (target && glm::distance(GetTransform().Position(), target->GetTransform().Position()) <=
                      snapDistance) {
        Place(*target);
        return;
    }
    if (!smoothReturn) GetTransform().SetPosition(startPos);
}

void DragObjectsUniversal::Place(engine::SceneObject& target) {
    const engine::Transform& place = target.GetTransform();
    GetTransform().SetPositionAndRotation(place.Position(), place.Rotation());
    Object().SetParent(&target, true);
    SetActive(Refrencetarget, false);
    isPlaced = true;
    // Also keeps the placed object from blocking the ray meant for the next one.
    EnableCollider(Object(), false);

    if (engine::SceneObject* next = nextObject.Get()) {
        EnableCollider(*next, true);
        if (auto* drag = next->GetComponent<DragObjectsUniversal>()) drag->SetEnabled(true);
        for (ColorChanger* highlight : Object().GetComponentsInChildren<ColorChanger>(true))
            GetWorld().Destroy(*highlight);
        for (ColorChanger* highlight : next->GetComponentsInChildren<ColorChanger>(true))
            highlight->SetEnabled(true);
        // Leaves the completion event to the object that has no successor.
        return;
    }
    onLastObjectCompleted.Invoke();
}

}  // namespace game
