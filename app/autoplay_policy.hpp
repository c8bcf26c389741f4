#pragma once
// Policy: what the autoplay bot does next, from what is on screen. In order:
// 0. in the menus, the errands of a run, each once and only when its button can be tapped: the
//    menu's free spin ("Free spin"); under Videos::Take, a visit to the store ("Store") for one
//    of its videos ("Watch video", the first in screen order), and its "Back" once that row's
//    texts changed (or, with no change, after kStoreWaitSeconds). While the store is open, its
//    other videos are left alone;
// 1. a proceed button ("OK", "Play", "Next" ...);
// 2. a rewarded-video offer: taken under Videos::Take; under Videos::Decline, while one is
//    shown, its decline button ("No thanks", "Cancel"; "Close" is a proceed button already).
//    A video that skips the level ("Skip level") is never taken: the bot is there to play it;
// 3. in a level: an item panel's "Buy" button (one with a price beside it; a "Buy" without one
//    is an activity's button) whose price the coin counter covers (the coins read once the
//    counter is still); with no price covered, the video that gets every item under
//    Videos::Take, else the level cannot go on: the bot waits, blocked, saying what it lacks
//    ("needs 300 coins, has 200");
//    while the dialogue box shows a line without its Next or Close button (a speaker speaking):
//    a wait;
//    then the task buttons (the HUD's task button, a checkpoint's start button); then, under
//    Videos::Take and while a marker shows the way, walking to the nearest reward pickup not yet
//    gone for (one the player came within kPickupReach of, or walked to for kPickupSeconds, is
//    gone for); then walking to the nearest marker; then any other button that is not in the
//    deny list (in screen order, the one tapped longest ago first), then holding a held button
//    when nothing else is on. While an element that takes the pointer covers the middle of the
//    screen (a popup over the world: the mystery gift's boxes) the bot does not walk: it answers
//    the popup's buttons;
//    in the selector: the wanted mode's button (the mode buttons are its other buttons in screen
//    order), then, once that mode was chosen, the level button labelled with the wanted level;
// 4. with nothing else to do (outside the selector), a decline button ("No thanks", "Later"):
//    a rating prompt or a purchase is answered with no.
// A button is tapped only when a player could tap it (ScreenView's refusal is empty), when it is
// not locked and not one the bot gave up on. After a level's result nothing but steps 1 and 2
// are taken, and in the other scenes of the chain only those.
//
// Lifecycle: a plain object without state; the bot keeps the memory it is given.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/autoplay_labels.hpp"
#include "app/autoplay_screen.hpp"

namespace app::autoplay {

enum class Videos { Decline, Take };

// What the bot does once in a run, in the menus; the bot keeps it across scenes.
struct Errands {
    bool spun = false;  // the free spin was tapped
    enum class Store { NotYet, Open, Watched, Done };
    Store store = Store::NotYet;
    std::string video;      // the store's video button that was tapped
    std::string rowBefore;  // the texts of its row then
    double watchedAt = 0.0;
};

// How long the store's row may stay as it was after its video before the bot leaves the store.
inline constexpr double kStoreWaitSeconds = 20.0;
// A pickup counts as gone for once the player stood this close to it (metres, across), or after
// she walked to it for this long.
inline constexpr float kPickupReach = 1.0f;
inline constexpr double kPickupSeconds = 40.0;

// The texts below `row` (a path), joined: what the store's row shows.
std::string TextsOf(const ScreenView& view, const std::string& row);

struct PolicyContext {
    enum class Place {
        Menus,       // a scene of the chain other than the selector and the level
        Selector,    // the mode and level selection
        Level,       // the gameplay scene, while the level is played
        LevelEnded,  // the gameplay scene, after the level's result
    };
    Place place = Place::Menus;
    Videos videos = Videos::Decline;
    int wantMode = 1;  // counted from 1, as the selector shows them
    int wantLevel = 1;
    bool modeChosen = false;   // the wanted mode's button was tapped in this visit to the selector
    Errands errands;           // the bot's own
    std::optional<int> coins;  // the coin counter, once it is still
};

// What the bot remembers of its taps in the current scene.
struct TapMemory {
    std::map<std::string, double> lastTap;  // path → when it was last tapped
    std::set<std::string> givenUp;          // tapped again and again with nothing changing
    std::set<std::string> pickupsDone;      // reward pickups gone for
};

struct Decision {
    enum class Act { Wait, Tap, Hold, Walk };
    Act act = Act::Wait;
    std::string path;  // the button tapped or held, or the marker walked to
    ButtonKind kind = ButtonKind::Other;
    bool choosesMode = false;  // the tap is the selector's mode button
    enum class Errand { None, Spin, OpenStore, StoreVideo, LeaveStore };
    Errand errand = Errand::None;  // the errand the tap does
    bool pickup = false;           // the walk goes for a reward pickup
    // The level cannot go on from this screen by anything the bot may do (an item it cannot pay
    // for): `why` says what it lacks.
    bool blocked = false;
    std::string why;  // what it is, for the log; why it waits, for a report
};

class Policy {
  public:
    Decision Decide(const ScreenView& view, const PolicyContext& context,
                    const TapMemory& memory) const;
    // Why the bot leaves this button alone now (or that it would tap it), for a stuck report.
    std::string WhyNot(const ShownButton& button, const ScreenView& view,
                       const PolicyContext& context, const TapMemory& memory) const;
    // The meaning of a shown button: the task button is a task, whatever its label says.
    static ButtonKind KindOf(const ShownButton& button);
};

}  // namespace app::autoplay
