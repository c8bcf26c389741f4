#include "app/ui_focus.hpp"

#include <imgui.h>

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/screen.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/ui/click_by_path.hpp"
#include "platform/ui/focus_order.hpp"
#include "platform/ui/rect_transform.hpp"

namespace app {

namespace {

// How much a button's distance to the side of a D-pad move counts against it, beside its
// distance along the move.
constexpr float kAcrossWeight = 2.0f;
// A button must lie at least this far (screen pixels) the way of a move to be reached by it.
constexpr float kMinAlong = 1.0f;

glm::vec2 DirectionOf(FocusMove move) {
    switch (move) {
        case FocusMove::Up:
            return {0.0f, 1.0f};  // screen y runs up
        case FocusMove::Down:
            return {0.0f, -1.0f};
        case FocusMove::Left:
            return {-1.0f, 0.0f};
        case FocusMove::Right:
            return {1.0f, 0.0f};
        default:
            return {0.0f, 0.0f};
    }
}

void AdCloseSquare(engine::World& world, glm::vec2& centre, float& half) {
    engine::AdCloseButton(world.Get<engine::Screen>().Size(), centre, half);
}

}  // namespace

std::vector<UiFocus::Target> UiFocus::Targets() const {
    std::vector<Target> out;
    // While a full-screen ad is up nothing under it takes a tap; once it can be closed, its
    // close button is the one thing to press.
    if (const auto* ads = world_.Find<engine::AdDisplay>(); ads && ads->fullScreen) {
        if (ads->fullScreen->closable) {
            Target close;
            close.adClose = true;
            float half = 0.0f;
            AdCloseSquare(world_, close.center, half);
            out.push_back(close);
        }
        return out;
    }
    const std::vector<engine::ui::FocusTarget> order = engine::ui::FocusOrder(world_);
    const engine::ui::FocusTarget* start = engine::ui::StartTarget(order);
    for (const engine::ui::FocusTarget& b : order) {
        Target t;
        t.path = b.path;
        t.center = b.center;
        t.hold = b.hold;
        t.videoOffer = b.videoOffer;
        t.start = &b == start;
        out.push_back(std::move(t));
    }
    return out;
}

const UiFocus::Target* UiFocus::Start(const std::vector<Target>& targets) {
    for (const Target& t : targets)
        if (t.start || t.adClose) return &t;
    return nullptr;
}

std::optional<size_t> UiFocus::Find(const std::vector<Target>& targets) const {
    if (!focus_) return std::nullopt;
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].adClose == focus_->adClose && targets[i].path == focus_->path) return i;
    return std::nullopt;
}

bool UiFocus::Keep(const std::vector<Target>& targets) {
    if (!focus_) return false;
    if (const std::optional<size_t> at = Find(targets)) {
        focus_->center = targets[*at].center;  // the button may have moved
        return true;
    }
    const Target* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Target& t : targets)
        if (const float d = glm::distance(t.center, focus_->center); d < best && !t.videoOffer) {
            best = d;
            nearest = &t;
        }
    if (nearest)
        FocusOn(*nearest);
    else
        focus_.reset();
    return false;
}

void UiFocus::Move(FocusMove move) {
    const std::vector<Target> targets = Targets();
    if (targets.empty()) {
        focus_.reset();
        return;
    }
    if (!focus_) {
        if (move == FocusMove::Next)
            FocusOn(targets.front());
        else if (move == FocusMove::Previous)
            FocusOn(targets.back());
        else if (const Target* start = Start(targets))
            FocusOn(*start);
        else
            FocusOn(targets.front());  // the player moved it there
        return;
    }
    if (!Keep(targets)) return;  // its button went: the press shows where the focus went
    const size_t at = *Find(targets);
    const size_t n = targets.size();
    if (move == FocusMove::Next) {
        FocusOn(targets[(at + 1) % n]);
        return;
    }
    if (move == FocusMove::Previous) {
        FocusOn(targets[(at + n - 1) % n]);
        return;
    }
    const glm::vec2 direction = DirectionOf(move);
    const glm::vec2 from = targets[at].center;
    // The nearest button within 45 degrees of the direction; else the nearest on that side.
    const Target* nearest[2] = {nullptr, nullptr};  // within the cone, on the side
    float best[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    for (size_t i = 0; i < n; ++i) {
        if (i == at) continue;
        const glm::vec2 offset = targets[i].center - from;
        const float along = glm::dot(offset, direction);
        if (along < kMinAlong) continue;
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = along + kAcrossWeight * across;
        for (int k = across <= along ? 0 : 1; k < 2; ++k)
            if (score < best[k]) {
                best[k] = score;
                nearest[k] = &targets[i];
            }
    }
    if (const Target* to = nearest[0] ? nearest[0] : nearest[1]) FocusOn(*to);
}

bool UiFocus::Activate(bool focusWhenNone) {
    if (!focus_ && !focusWhenNone) return false;
    const std::vector<Target> targets = Targets();
    if (!focus_) {
        const Target* start = Start(targets);
        if (!start) return false;
        FocusOn(*start);
        return true;
    }
    if (!Keep(targets)) return true;
    if (focus_->adClose) {
        world_.Get<engine::AdDisplay>().Close();
    } else if (focus_->hold) {
        if (held_.empty() && engine::ui::PressByPath(world_, focus_->path)) held_ = focus_->path;
    } else {
        engine::ui::ClickByPath(world_, focus_->path);
    }
    return true;
}

void UiFocus::Deactivate() {
    if (held_.empty()) return;
    // A button hidden while held was let go then; the release only lifts the finger.
    engine::ui::ReleaseByPath(world_, held_);
    held_.clear();
}

void UiFocus::Clear() {
    focus_.reset();
}

void UiFocus::Follow() {
    if (!focus_) return;
    // Once a frame: while the focused button is still there to tap, there is no need to list
    // the others.
    const auto* ads = world_.Find<engine::AdDisplay>();
    const bool adUp = ads && ads->fullScreen;
    if (!focus_->adClose && !adUp) {
        engine::SceneObject* o = world_.FindByPath(focus_->path);
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (rect && engine::ui::CanClickByPath(world_, focus_->path)) {
            focus_->center = rect->ScreenCenter();
            return;
        }
    }
    Keep(Targets());
}

std::optional<FocusMark> UiFocus::Mark() const {
    if (!focus_) return std::nullopt;
    FocusMark mark;
    if (focus_->adClose) {
        glm::vec2 c;
        float half = 0.0f;
        AdCloseSquare(world_, c, half);
        mark.corners = {c + glm::vec2(-half, -half), c + glm::vec2(-half, half),
                        c + glm::vec2(half, half), c + glm::vec2(half, -half)};
        mark.onAd = true;
        return mark;
    }
    engine::SceneObject* o = world_.FindByPath(focus_->path);
    engine::RectTransform* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    mark.corners = rect->ScreenCorners();
    return mark;
}

void DrawFocusMark(ImDrawList& list, const FocusMark& mark, float height) {
    glm::vec2 lo = mark.corners[0], hi = mark.corners[0];
    for (const glm::vec2& c : mark.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // Sizes grow with the drawable, so the mark reads the same at any resolution.
    const float unit = std::max(1.0f, height / 720.0f);
    const float pad = 8.0f * unit;  // the middle of the line, outside the rectangle
    const float line = 6.0f * unit;
    const float rounding = 10.0f * unit;
    const ImVec2 a{lo.x - pad, height - hi.y - pad};
    const ImVec2 b{hi.x + pad, height - lo.y + pad};
    // A dark edge under the yellow keeps it clear on light and yellow buttons alike.
    list.AddRect(a, b, IM_COL32(20, 20, 20, 230), rounding, 0, line + 4.0f * unit);
    list.AddRect(a, b, IM_COL32(255, 214, 0, 255), rounding, 0, line);
}

}  // namespace app
