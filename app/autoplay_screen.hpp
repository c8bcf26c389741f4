#pragma once
// What a player sees, as the autoplay bot reads it once per frame:
// - buttons: every enabled Button (a HoldButton too) on an active object under an enabled
//   canvas, with its label (the texts of its shown Text descendants, joined, else its object's
//   name), in screen order (top to bottom, then left to right), and whether a tap would be
//   refused now (ui::CanClickByPath's reason, or a path that another shown button shares, which
//   ClickByPath could not tell apart); a button wholly off the screen, or faded out by its
//   canvas groups, is not listed. A "Buy" button comes with the price its item slot shows (the
//   whole number of a shown text beside it, under an object named "Price" first);
// - texts: every enabled Text with something to read, drawn with some opacity on the screen
//   (not off it, nor clipped away by a mask);
// - markers: active objects tagged "Marker" whose renderer (a shape or a sprite, on the object
//   or below it) is shown; pickups likewise, tagged "Pickup" (a reward to take on the way, with
//   its glow and its dot on the minimap);
// - whether an interface element that takes the pointer covers the middle of the screen (a
//   popup standing over the world), and which;
// - the coin counter: the shown text named "CoinText" that reads a whole number;
// - the player: the active object tagged "Player" (the one with an enabled character collider
//   when there are several), where it stands and whether it walks;
// - the heading of the active camera (the one tagged "MainCamera" when no camera is enabled);
// - whether the dialogue box shows: a shown text below an object named "Dialog" or "DialogBox".
// It reads the engine's UI, transform, camera and collider state only, never a game
// component's fields.
//
// Lifecycle: a ScreenReader is a small object over the World it is given, which must outlive it;
// a ScreenView is a plain snapshot that holds no pointers into the World.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class World;
}

namespace app::autoplay {

struct ShownButton {
    std::string path;
    std::string label;
    glm::vec2 center{0.0f};  // screen pixels, origin bottom-left
    bool hold = false;       // a HoldButton: held down, never tapped
    bool locked = false;     // shows a lock, or is not interactable
    // A task button, tapped whatever it says: the HUD's task button ("TaskPerfrome") or a
    // checkpoint's start button ("StartTask"), or below one of them.
    bool taskButton = false;
    std::optional<int> price;  // a "Buy" button: the price its item slot shows
    std::string refusal;       // why a tap would be refused now; empty when a player could tap it
    bool Tappable() const { return refusal.empty(); }
};

struct ShownText {
    std::string path;
    std::string text;
    bool onButton = false;  // part of a button's label
};

struct ShownMarker {
    std::string path;
    glm::vec3 position{0.0f};
};

struct PlayerView {
    std::string path;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;    // degrees about +Y, 0 facing +Z
    bool walks = false;  // carries a character collider (else it is driven, a car)
};

struct ScreenView {
    std::string scene;
    double time = 0.0;  // the frame clock (unscaled seconds) when it was read
    std::vector<ShownButton> buttons;
    std::vector<ShownText> texts;
    std::vector<ShownMarker> markers;
    std::vector<ShownMarker> pickups;
    std::optional<PlayerView> player;
    std::optional<float> cameraYaw;  // degrees, as PlayerView::yaw
    bool dialogue = false;           // the dialogue box shows
    std::string middleCoveredBy;     // the element over the middle of the screen; empty if none

    // The nearest marker to the player (the first when there is no player).
    const ShownMarker* NearestMarker() const;
    // The coin counter's number, when it is shown.
    std::optional<int> CoinCounter() const;
    // The shown texts below `panel` (a path) that are not on its buttons.
    std::vector<const ShownText*> TextsOf(std::string_view panel) const;
};

class ScreenReader {
  public:
    explicit ScreenReader(engine::World& world) : world_(world) {}
    ScreenView Read();

  private:
    engine::World& world_;
};

// Degrees about +Y of a direction in the XZ plane, 0 along +Z, 90 along +X.
float YawOf(const glm::vec3& direction);

}  // namespace app::autoplay
