#pragma once
// PointerEvents: turns pointer presses, moves and releases into UI and world events — pointer
// down, up and click, and drag begin, drag and drag end with positions and deltas — delivered
// through the handler interfaces of pointer_handlers.hpp.
//
// Coordinates: screen pixels, origin at the bottom-left corner, x right, y up (the Input's screen
// space; the front end flips the window system's y before feeding it).
//
// Feeding. Each frame, in the Dispatch phase, it reads the World's Input: every touch (Began →
// down, Moved → move, Ended → up, Canceled → cancel) under its finger id, and the primary mouse
// button under kMousePointerId while no finger is down. Tests, the bot and a front end may also
// call PointerDown / PointerMove / PointerUp / PointerCancel directly; those deliver at once.
//
// Hit-testing: the frontmost UI graphic under the pointer (Canvases::Raycast), or else, with a
// world picker set and an active camera, the world object that the camera's ray through the
// point meets. A full-screen graphic that takes hits therefore covers every canvas below it and
// the world. Events go to the first object, from the one hit up through its parents, that has an
// enabled handler of the event's kind (so a click on a button's label reaches the button).
//
// The rules, per pointer:
// - Down: the press goes to the nearest pointer-down handler, or else the nearest click handler;
//   the potential drag to the nearest drag handler (which gets OnInitializePotentialDrag). The
//   nearest selectable becomes the selected object (its old selection is deselected).
// - Move: once the pointer is `DragThreshold()` pixels from where it went down (or at the first
//   move if the drag handler cleared useDragThreshold), the drag begins (OnBeginDrag); if the press
//   went to another object, that object gets its pointer-up now and will not be clicked. Every
//   move while dragging is an OnDrag with the move's delta.
// - Up at a new place moves there first. Then pointer-up to the object that took the press;
//   a click if the pointer is still over that same click handler and no drag took the press;
//   while dragging, OnDrop to the nearest drop handler under the pointer and OnEndDrag.
// - Cancel: pointer-up and the end of any drag, without click or drop.
// - Scroll (the mouse wheel, under the mouse pointer): OnScroll to the nearest scroll handler
//   under the pointer, whether or not a button is down.
// Objects that were destroyed or deactivated since the press are skipped.
// - While a full-screen ad is on screen (the AdDisplay shows one) nothing under it takes a
//   pointer: presses are ignored, and a pointer that was already down is cancelled at its next
//   move or release. The ad's own close button is the front end's business.
//
// Lifecycle: a Service of the World (world.Get<engine::PointerEvents>()); an enabled Canvas
// makes it exist. The world picker is a plain function set by whoever can answer it (physics).
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"
#include "platform/render/ray.hpp"
#include "platform/ui/pointer_handlers.hpp"

namespace engine {

class World;

// The world object a ray meets first.
struct WorldPick {
    SceneObject* object = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

class PointerEvents : public Service {
  public:
    static constexpr int kMousePointerId = -1;
    static constexpr int kScriptPointerId = -2;  // ClickByPath
    static constexpr float kDefaultDragThreshold = 10.0f;

    using WorldPicker = std::function<std::optional<WorldPick>(const Ray&)>;

    explicit PointerEvents(World& world) : world_(world) {}

    void OnPhase(FramePhase phase) override;
    // Presses and the selection do not outlive their scene.
    void OnSceneUnloaded() override;

    // Whether the Dispatch phase reads the Input (default on).
    void SetReadsInput(bool on) { readsInput_ = on; }
    bool ReadsInput() const { return readsInput_; }
    // Throws std::invalid_argument for a negative or non-finite threshold.
    void SetDragThreshold(float pixels);
    float DragThreshold() const { return dragThreshold_; }
    void SetWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }
    bool HasWorldPicker() const { return static_cast<bool>(picker_); }

    // Direct feeding. A down for a pointer that is already down cancels its old press first;
    // moves and ups of a pointer that is not down are ignored. Positions must be finite
    // (std::invalid_argument otherwise).
    void PointerDown(glm::vec2 position, int pointerId = kMousePointerId);
    void PointerMove(glm::vec2 position, int pointerId = kMousePointerId);
    void PointerUp(glm::vec2 position, int pointerId = kMousePointerId);
    void PointerCancel(int pointerId = kMousePointerId);
    // The wheel turned by `notches` with the pointer at `position` (finite, or
    // std::invalid_argument).
    void PointerScroll(glm::vec2 position, glm::vec2 notches);

    // Why nothing takes a pointer now (a full-screen ad covers the screen), or none.
    std::optional<std::string> CoveredBy() const;

    // What a pointer at `position` would hit now.
    PointerHit HitTest(glm::vec2 position);
    bool IsPointerOverUi(glm::vec2 position);
    // The pointer is down and its last event found a UI graphic under it.
    bool IsPointerOverUi(int pointerId) const;
    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }
    bool IsDragging(int pointerId) const;

    // The selected object: the last pressed selectable (an input field has the focus while it is
    // selected). Setting it sends OnDeselect / OnSelect.
    SceneObject* Selected() const { return selected_.Get(); }
    void SetSelected(SceneObject* object);

  private:
    struct Pointer {
        PointerEventData data;
        Ref<SceneObject> press;
        Ref<SceneObject> drag;
        bool eligibleForClick = false;
    };

    void ReadInput();
    void Move(Pointer& p, glm::vec2 position);
    void Release(int pointerId, bool cancelled);
    void Fill(Pointer& p);

    World& world_;
    std::map<int, Pointer> pointers_;
    Ref<SceneObject> selected_;
    WorldPicker picker_;
    float dragThreshold_ = kDefaultDragThreshold;
    bool readsInput_ = true;
};

}  // namespace engine
