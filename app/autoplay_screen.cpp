/*
 * Takes a snapshot of the live UI tree and scene as a ScreenView made of strings and numbers.
 * Buttons come from a recursive walk down each canvas, because their labels, prices and locks
 * depend on the objects around them; texts come from the canvases' draw list, which already
 * carries opacity and clipping. Buttons travel through the read paired with their scene objects,
 * so that each path can be checked against the object it was taken from, and the pointers are
 * dropped once the refusals are set. The helpers at the top decide what counts as shown, and the
 * ScreenView methods at the end answer questions from the snapshot alone.
 */
#include "app/autoplay_screen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/canvases.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/hold_button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

#include "app/autoplay_labels.hpp"

namespace app::autoplay {

namespace {

// The task button of the HUD and a checkpoint's start button.
constexpr std::array<std::string_view, 2> kTaskButtonNames = {"TaskPerfrome", "StartTask"};
constexpr std::string_view kCoinCounterName = "CoinText";
constexpr std::array<std::string_view, 2> kDialogueNames = {"Dialog", "DialogBox"};
constexpr std::string_view kPriceName = "Price";
constexpr float kRowTolerance = 24.0f;  // screen pixels: centres this close share a row
// Opacity below this counts as invisible, for a button's canvas groups and for a drawn text alike.
constexpr float kShownAlpha = 0.01f;

// Whether a box of screen corners shows on a screen of `size`: it has an area and some of it
// lies on the screen (and inside `clip`, when a mask clips it).
bool OnScreen(const std::array<glm::vec2, 4>& corners, glm::vec2 size,
              const engine::Rect* clip = nullptr) {
    // The corners may belong to a rotated box, so the test uses the upright rectangle around them.
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    glm::vec2 from{0.0f}, to = size;
    if (clip) {
        from = glm::max(from, clip->min);
        to = glm::min(to, clip->max);
    }
    lo = glm::max(lo, from);
    hi = glm::min(hi, to);
    // At least one pixel must remain in both directions: a box reaching from x = -50 to x = 0.5
    // keeps half a pixel and does not show. A box wholly outside gives a negative width or height
    // and fails too.
    return hi.x - lo.x >= 1.0f && hi.y - lo.y >= 1.0f;
}

// Slot and generation must both match, since a slot number alone could stand for a later object
// that reuses it. A null `a` matches nothing.
bool SameObject(const engine::SceneObject* a, const engine::SceneObject& b) {
    return a && a->Id().slot == b.Id().slot && a->Id().generation == b.Id().generation;
}

std::string Trimmed(std::string_view s) {
    // The cast matters: std::isspace is undefined for negative values, which bytes of UTF-8 text
    // can have where char is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

// Gives null for a button that is switched off, so callers treat its object like one without a
// button.
engine::Button* ShownButtonOn(const engine::SceneObject& o) {
    engine::Button* b = o.GetComponent<engine::Button>();
    return b && b->IsActiveAndEnabled() ? b : nullptr;
}

bool UnderButton(const engine::SceneObject& o) {
    // The walk starts at the object itself, so a text placed directly on the button's object
    // counts as well.
    for (const engine::SceneObject* p = &o; p; p = p->Parent())
        if (ShownButtonOn(*p)) return true;
    return false;
}

template <size_t N>
bool Named(const engine::SceneObject& o, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), o.Name()) != names.end();
}

template <size_t N>
bool Below(const engine::SceneObject& o, const std::array<std::string_view, N>& names) {
    for (const engine::SceneObject* p = &o; p; p = p->Parent())
        if (Named(*p, names)) return true;
    return false;
}

// The whole number on a shown text in `o` or below it, those under an object named "Price"
// first; `skip` (the button itself) is left out.
std::optional<int> PriceIn(const engine::SceneObject& o, const engine::SceneObject* skip,
                           bool underPrice, std::optional<int>& anyNumber) {
    // Leaving out the button drops its whole subtree, so a number in its own label is not taken
    // for the price.
    if (&o == skip) return std::nullopt;
    underPrice = underPrice || o.Name() == kPriceName;
    for (const auto& c : o.Components())
        if (auto* t = dynamic_cast<engine::Text*>(c.get()); t && t->IsActiveAndEnabled())
            if (const std::optional<int> n = WholeNumber(t->GetText())) {
                // A number under "Price" ends the search at once, while the first other number is
                // only remembered. In a slot with a text "3" followed by a "Price" object reading
                // "50", 3 goes to `anyNumber` and 50 is returned.
                if (underPrice) return n;
                if (!anyNumber) anyNumber = n;
            }
    for (const auto& child : o.Children())
        if (child->ActiveSelf())
            if (auto n = PriceIn(*child, skip, underPrice, anyNumber)) return n;
    return std::nullopt;
}

// The price an item slot shows beside its Buy button: the slot is the button's parent.
std::optional<int> PriceBeside(const engine::SceneObject& button) {
    const engine::SceneObject* slot = button.Parent();
    if (!slot) return std::nullopt;
    std::optional<int> anyNumber;
    // The remembered number counts only after the whole slot has been searched without finding one
    // under "Price".
    if (auto price = PriceIn(*slot, &button, false, anyNumber)) return price;
    return anyNumber;
}

// The texts a player reads on a button: its shown Text descendants, joined.
void CollectLabel(const engine::SceneObject& o, std::string& out) {
    // An object's own texts come before those of its children, which fixes the word order: "Buy"
    // with a child reading "50" gives "Buy 50".
    for (const auto& c : o.Components())
        if (auto* t = dynamic_cast<engine::Text*>(c.get()); t && t->IsActiveAndEnabled()) {
            const std::string text = Trimmed(t->GetText());
            if (text.empty()) continue;
            if (!out.empty()) out += ' ';
            out += text;
        }
    for (const auto& child : o.Children())
        if (child->ActiveSelf()) CollectLabel(*child, out);
}

// The texts of a panel that are not on a button of it.
void CollectCaption(const engine::SceneObject& panel, std::string& out) {
    // Starts at the children, so a text on the panel object itself is not part of the caption.
    for (const auto& child : panel.Children())
        if (child->ActiveSelf() && !ShownButtonOn(*child)) CollectLabel(*child, out);
}

bool ShowsALock(const engine::SceneObject& o) {
    // Looks at descendants only, not at the object's own name; an inactive child hides its whole
    // subtree, so a lock switched off there does not count.
    for (const auto& child : o.Children()) {
        if (!child->ActiveSelf()) continue;
        if (NamesALock(child->Name()) || ShowsALock(*child)) return true;
    }
    return false;
}

bool RendererShown(const engine::SceneObject& o) {
    for (auto* r : o.GetComponentsInChildren<engine::ShapeRenderer>())
        if (r->Enabled()) return true;
    for (auto* r : o.GetComponentsInChildren<engine::SpriteRenderer>())
        if (r->Enabled()) return true;
    return false;
}

// Collects shown buttons depth first into the caller's list. One walk serves several canvases, so
// the list keeps their order until it is sorted.
class ButtonWalk {
  public:
    ButtonWalk(std::vector<std::pair<engine::SceneObject*, ShownButton>>& out, glm::vec2 screen)
        : out_(out), screen_(screen) {}

    void Visit(engine::SceneObject& o, bool isRoot) {
        if (!isRoot) {
            // A nested canvas that is switched off hides its whole subtree.
            if (auto* canvas = o.GetComponent<engine::Canvas>(); canvas && !canvas->Enabled())
                return;
        }
        if (engine::Button* button = ShownButtonOn(o)) Add(o, *button);
        // The walk goes on below a button too, so a button nested in another gets an entry of its
        // own.
        for (const auto& child : o.Children())
            if (child->ActiveSelf()) Visit(*child, false);
    }

  private:
    void Add(engine::SceneObject& o, engine::Button& button) {
        // A button off the screen, or faded out by its canvas groups, is not shown at all; one
        // partly on the screen is, with the refusal of a tap at its centre.
        auto* rect = o.GetComponent<engine::RectTransform>();
        // A button without a RectTransform skips this test and keeps its centre at (0, 0).
        if (rect && !OnScreen(rect->ScreenCorners(), screen_)) return;
        if (engine::GroupStateOf(o).alpha < kShownAlpha) return;
        ShownButton b;
        b.path = o.Path();
        CollectLabel(o, b.label);
        b.taskButton = Below(o, kTaskButtonNames);
        // The task button's text is shown beside it, on its panel.
        if (b.label.empty() && b.taskButton && o.Parent()) CollectCaption(*o.Parent(), b.label);
        // The last resort, after the button's own texts and a task button's caption. The label
        // must be final before Classify reads it below.
        if (b.label.empty()) b.label = o.Name();
        b.hold = dynamic_cast<engine::HoldButton*>(&button) != nullptr;
        b.locked = !button.IsInteractable() || ShowsALock(o);
        if (rect) b.center = rect->ScreenCenter();
        if (!b.taskButton && Classify(b.label).kind == ButtonKind::Buy) b.price = PriceBeside(o);
        out_.emplace_back(&o, std::move(b));
    }

    std::vector<std::pair<engine::SceneObject*, ShownButton>>& out_;
    glm::vec2 screen_;
};

// Top to bottom, then left to right (the origin is at the bottom-left).
void SortInScreenOrder(std::vector<ShownButton>& buttons) {
    // Sorts by height first, then cuts the list into rows and sorts each by x. A single comparison
    // with a tolerance would not do: closeness is not transitive, and std::stable_sort needs a
    // consistent order.
    std::stable_sort(
        buttons.begin(), buttons.end(),
        [](const ShownButton& a, const ShownButton& b) { return a.center.y > b.center.y; });
    for (size_t row = 0; row < buttons.size();) {
        size_t end = row + 1;
        // A row is measured from its topmost button, not from the neighbour above. With centres at
        // heights 500, 480 and 470, the second joins the first (20 apart), but the third is 30
        // below the first and starts a new row.
        while (end < buttons.size() &&
               buttons[row].center.y - buttons[end].center.y <= kRowTolerance)
            ++end;
        std::stable_sort(
            buttons.begin() + row, buttons.begin() + end,
            [](const ShownButton& a, const ShownButton& b) { return a.center.x < b.center.x; });
        row = end;
    }
}

}  // namespace

float YawOf(const glm::vec3& direction) {
    // The arguments are x then z, which puts 0 along +Z; height is ignored. The result lies
    // between -180 and 180 degrees.
    return glm::degrees(std::atan2(direction.x, direction.z));
}

const ShownMarker* ScreenView::NearestMarker() const {
    const ShownMarker* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const ShownMarker& m : markers) {
        // Without a player each distance is 0, and the strict comparison below then keeps the
        // first marker. The pointer returned points into `markers` and is valid only as long as
        // that vector is unchanged.
        const float d = player ? glm::distance(m.position, player->position) : 0.0f;
        if (!best || d < bestDistance) {
            best = &m;
            bestDistance = d;
        }
    }
    return best;
}

std::optional<int> ScreenView::CoinCounter() const {
    for (const ShownText& t : texts) {
        const size_t slash = t.path.rfind('/');
        // Compares the last path segment. For a path without a slash, rfind gives npos, and adding
        // 1 wraps to 0, so the whole path is compared.
        if (t.path.compare(slash + 1, std::string::npos, kCoinCounterName) != 0) continue;
        if (std::optional<int> n = WholeNumber(t.text)) return n;
    }
    return std::nullopt;
}

std::vector<const ShownText*> ScreenView::TextsOf(std::string_view panel) const {
    std::vector<const ShownText*> out;
    // The slash after the prefix keeps out siblings with a longer name: "UI/Win" matches
    // "UI/Win/Coins" but not "UI/WinBig/Coins". The size test comes first so that the index is in
    // range. The pointers returned point into `texts`.
    for (const ShownText& t : texts)
        if (!t.onButton && t.path.size() > panel.size() &&
            t.path.compare(0, panel.size(), panel) == 0 && t.path[panel.size()] == '/')
            out.push_back(&t);
    return out;
}

ScreenView ScreenReader::Read() {
    ScreenView view;
    view.scene = world_.Scenes().ActiveSceneName();
    view.time = world_.GetTime().unscaledTime;

    engine::Canvases& canvases = world_.Get<engine::Canvases>();
    const glm::vec2 screen = world_.Get<engine::Screen>().Size();

    // Buttons, with the objects they sit on for the checks below.
    std::vector<std::pair<engine::SceneObject*, ShownButton>> found;
    ButtonWalk walk(found, screen);
    for (engine::Canvas* canvas : canvases.InDrawOrder())
        walk.Visit(canvas->Object(), true);
    // Counted in a pass of its own, because the next loop needs the full totals from its first
    // button on and moves each button away as it goes.
    std::map<std::string, int> pathCount;
    for (const auto& [object, button] : found)
        ++pathCount[button.path];
    for (auto& [object, button] : found) {
        // The checks run from the path outwards: does it lead to this object, is it unique, would
        // the click be accepted. If two shown buttons share a path and the lookup finds the first,
        // the second is refused here and the first by the count below, so neither is tappable.
        if (const engine::SceneObject* named = world_.FindByPath(button.path);
            !SameObject(named, *object)) {
            button.refusal = fmt::format(
                "its path names another object first ({}), so a tap by path cannot reach it",
                pathCount[button.path] > 1 ? "another shown button" : "an earlier sibling");
        } else if (pathCount[button.path] > 1) {
            button.refusal =
                "another shown button has the same path, so a tap by path cannot tell them apart";
        } else if (engine::ui::ClickResult r = engine::ui::CanClickByPath(world_, button.path);
                   !r) {
            button.refusal = r.reason;
        }
        view.buttons.push_back(std::move(button));
    }
    // Sorting waits until the refusals are set, as the order no longer follows the objects in
    // `found`.
    SortInScreenOrder(view.buttons);

    // Texts, as drawn: a text faded out, off the screen or clipped away is not read.
    for (const engine::UiDrawItem& item : canvases.DrawList()) {
        auto* text = dynamic_cast<engine::Text*>(item.graphic);
        if (!text || item.alpha < kShownAlpha) continue;
        if (!OnScreen(item.corners, screen, item.clipped ? &item.clip : nullptr)) continue;
        std::string content = Trimmed(text->GetText());
        if (content.empty()) continue;
        const engine::SceneObject& o = text->Object();
        ShownText t;
        t.path = o.Path();
        t.text = std::move(content);
        t.onButton = UnderButton(o);
        // Set only after the filters above, so a dialogue box whose text is empty, faded or
        // clipped away does not count as showing.
        if (Below(o, kDialogueNames)) view.dialogue = true;
        view.texts.push_back(std::move(t));
    }

    // The world: markers, the player and the camera.
    for (engine::SceneObject* m : world_.FindAllWithTag("Marker"))
        if (RendererShown(*m)) view.markers.push_back({m->Path(), m->GetTransform().Position()});
    for (engine::SceneObject* p : world_.FindAllWithTag("Pickup"))
        if (RendererShown(*p)) view.pickups.push_back({p->Path(), p->GetTransform().Position()});
    // The ray goes through the centre, (960, 540) on a 1920 by 1080 screen. A miss leaves the
    // field empty.
    if (const std::optional<engine::UiHit> hit = canvases.Raycast(screen * 0.5f);
        hit && hit->object)
        view.middleCoveredBy = hit->object->Path();
    engine::SceneObject* player = nullptr;
    for (engine::SceneObject* p : world_.FindAllWithTag("Player")) {
        auto* cc = p->GetComponent<engine::CharacterController>();
        // The first tagged object is a fallback, replaced only by one with an enabled controller,
        // which also ends the search. With a car first and a walking character second, the
        // character is chosen.
        if (!player || (cc && cc->Enabled())) player = p;
        if (cc && cc->Enabled()) break;
    }
    if (player) {
        PlayerView p;
        p.path = player->Path();
        p.position = player->GetTransform().Position();
        p.yaw = YawOf(player->GetTransform().Forward());
        // Asks whether a controller is present, not whether it is enabled, so a character whose
        // controller is switched off still counts as walking.
        p.walks = player->GetComponent<engine::CharacterController>() != nullptr;
        view.player = std::move(p);
    }
    const engine::SceneObject* camera = nullptr;
    if (engine::Camera* active = engine::Camera::Active(world_)) camera = &active->Object();
    if (!camera) camera = world_.FindWithTag("MainCamera");
    // With no camera found either way, the yaw stays unset rather than reading as 0, which would
    // mean facing +Z.
    if (camera) view.cameraYaw = YawOf(camera->GetTransform().Forward());
    return view;
}

}  // namespace app::autoplay
