/*
 * Turns the policy's decisions into taps, holds and walking, one frame at a time. Look has to come
 * before Act in a frame: Act takes its time and its paths from view_, and reads sceneSince_, which
 * Look fills after a scene change. What a tap or a walk teaches goes into memory_, errands_ and
 * modeChosen_, and comes back to the policy with the next decision. Taps, holds and ad closes
 * share lastTap_, so the gap holds across all of them.
 */
#include "app/autoplay_bot.hpp"

#include <functional>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/core/world.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/ui/click_by_path.hpp"

namespace app::autoplay {

namespace {

constexpr double kTapGap = 0.5;       // seconds between two taps (or a tap and a hold)
constexpr double kHoldSeconds = 2.0;  // how long a held button is held
constexpr int kIdleTapsToGiveUp = 2;  // taps after the first that changed nothing

void Mix(uint64_t& h, const std::string& s) {
    // Shifting the running hash into the sum makes order count, so the same strings in another
    // order give another result.
    h ^= std::hash<std::string>{}(s) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

}  // namespace

Bot::Bot(engine::World& world) : world_(world), reader_(world), walker_(world) {}

Bot::~Bot() {
    // Letting go works through world_, so the World must still be alive here.
    Release();
}

void Bot::OnSceneChanged() {
    // Must run before the state is cleared, while holding_ still names the button. The errands and
    // the coin book are left alone, as they last for the whole run.
    Release();
    walker_.Stop();
    memory_ = {};
    screenAtTap_.clear();
    idleTaps_.clear();
    modeChosen_ = false;
    sceneSince_.reset();
    pickupSince_.clear();
    blockedSince_.reset();
}

PolicyContext Bot::Completed(PolicyContext context) const {
    context.modeChosen = modeChosen_;
    context.errands = errands_;
    context.coins = coins_.Still(view_.time);
    return context;
}

// Covers the paths, labels and tappable state of buttons and the shown texts. Markers, pickups and
// the player's position are left out, so walking about does not pass for an effect of a tap.
uint64_t Bot::Signature() const {
    uint64_t h = 0;
    for (const ShownButton& b : view_.buttons) {
        Mix(h, b.path);
        Mix(h, b.label);
        Mix(h, b.Tappable() ? "tappable" : "refused");
    }
    for (const ShownText& t : view_.texts) {
        Mix(h, t.path);
        Mix(h, t.text);
    }
    return h;
}

const ScreenView& Bot::Look() {
    view_ = reader_.Read();
    if (!sceneSince_) sceneSince_ = view_.time;
    coins_.Look(view_);
    return view_;
}

void Bot::Act(PolicyContext context) {
    context = Completed(context);
    const double now = view_.time;
    // A full-screen ad covers everything. In the window it stays until the player taps its close
    // button once the countdown shows it; headless the network closes it itself.
    if (engine::AdDisplay* ads = world_.Find<engine::AdDisplay>(); ads && ads->fullScreen) {
        // Repeated in each frame of the ad, so the counter cannot count as still until
        // kSettleSeconds after the ad has gone.
        coins_.Touched(now);
        sceneSince_ = now;  // the menus are looked at again once it is gone
        Release();
        walker_.Stop();
        blockedSince_.reset();
        if (ads->fullScreen->closable && now - lastTap_ >= kTapGap) {
            lastTap_ = now;
            world_.GetLog().Debug("[Autoplay] close the ad \"{}\"", ads->fullScreen->label);
            ads->Close();
        }
        return;
    }
    // A pickup the player reached is gone for, whatever it offered.
    if (view_.player)
        for (const ShownMarker& p : view_.pickups) {
            // Measured on the ground plane; a difference in height does not matter.
            const glm::vec2 across(p.position.x - view_.player->position.x,
                                   p.position.z - view_.player->position.z);
            if (glm::length(across) <= kPickupReach) memory_.pickupsDone.insert(p.path);
        }
    decision_ = policy_.Decide(view_, context, memory_);
    if (!decision_.blocked)
        blockedSince_.reset();
    else if (!blockedSince_)
        blockedSince_ = now;
    // Giving up here comes after the decision, so this frame still follows it and the next one
    // chooses without that pickup.
    FollowPickups(decision_);
    // Only taps wait. In a scene first seen at 10.0 s, a tap decided at 10.9 s is dropped and one
    // at 11.0 s goes through.
    if (context.place == PolicyContext::Place::Menus && now - *sceneSince_ < kMenuLookSeconds &&
        decision_.act == Decision::Act::Tap)
        return;  // still looking: a popup may open by itself

    if (!holding_.empty()) {
        // A hold lasts only while the policy keeps asking for the same button. Pressed at 10.0 s,
        // it is let go in the first frame from 12.0 s on; as Release sets lastTap_, the next tap
        // comes half a second after that.
        const bool holdOn = decision_.act == Decision::Act::Hold && decision_.path == holding_ &&
                            now - holdSince_ < kHoldSeconds;
        if (!holdOn) Release();
        return;
    }
    // Without this the player would walk on while the bot waits, taps or holds.
    if (decision_.act != Decision::Act::Walk) walker_.Stop();
    switch (decision_.act) {
        case Decision::Act::Wait:
            break;
        case Decision::Act::Walk:
            for (const auto* list : {&view_.markers, &view_.pickups})
                for (const ShownMarker& m : *list)
                    if (m.path == decision_.path) {
                        walker_.Walk(view_, m);
                        break;
                    }
            break;
        case Decision::Act::Tap:
            if (now - lastTap_ >= kTapGap) Tap(decision_);
            break;
        case Decision::Act::Hold:
            if (now - lastTap_ >= kTapGap) {
                // Set before the outcome is known, so a refused press is also retried only after
                // the gap and not in every frame.
                lastTap_ = now;
                const engine::ui::ClickResult r = engine::ui::PressByPath(world_, decision_.path);
                world_.GetLog().Debug("[Autoplay] hold {} ({}){}", decision_.path, decision_.why,
                                      r ? "" : ": " + r.reason);
                // Only a press that went through is remembered, so Release never lets go of a
                // button that was not pressed.
                if (r) {
                    holding_ = decision_.path;
                    holdSince_ = now;
                }
            }
            break;
    }
}

void Bot::Tap(const Decision& decision) {
    const double now = view_.time;
    // Buttons of known labels should change something; task and activity buttons may well be
    // tapped again and again (a meter filled tap by tap).
    if (decision.kind != ButtonKind::Other) {
        // Taken before the click, so it is compared with the screen as it stood before the
        // previous tap of this button.
        const uint64_t screen = Signature();
        const auto it = screenAtTap_.find(decision.path);
        if (it != screenAtTap_.end() && it->second == screen) {
            // With an unchanged screen the first tap only stores the signature, the second counts
            // 1 and the third counts 2 and gives up, though that third click is still made. A
            // changed screen sets the count back to 0.
            if (++idleTaps_[decision.path] >= kIdleTapsToGiveUp)
                memory_.givenUp.insert(decision.path);
        } else {
            idleTaps_[decision.path] = 0;
        }
        screenAtTap_[decision.path] = screen;
    }
    const engine::ui::ClickResult r = engine::ui::ClickByPath(world_, decision.path);
    world_.GetLog().Debug("[Autoplay] tap {} ({}){}", decision.path, decision.why,
                          r ? "" : ": " + r.reason);
    memory_.lastTap[decision.path] = now;
    lastTap_ = now;
    // A refused click keeps its time, for the gap, but earns no coins, chooses no mode and
    // finishes no errand.
    if (!r) return;
    coins_.Touched(now);
    if (decision.choosesMode) modeChosen_ = true;
    DoneErrand(decision);
    // view_ still shows the screen from before the click, so the coin book can read the panel that
    // the click may just have closed.
    for (const ShownButton& b : view_.buttons)
        if (b.path == decision.path) {
            coins_.Tapped(view_, b);
            break;
        }
}

void Bot::FollowPickups(const Decision& decision) {
    if (!decision.pickup) return;
    // try_emplace keeps the first time, so the limit runs from the first attempt, including time
    // spent on other things since.
    const auto [it, first] = pickupSince_.try_emplace(decision.path, view_.time);
    if (first) world_.GetLog().Debug("[Autoplay] go for the pickup {}", decision.path);
    if (view_.time - it->second >= kPickupSeconds) {
        world_.GetLog().Debug("[Autoplay] give up on the pickup {}", decision.path);
        memory_.pickupsDone.insert(decision.path);
    }
}

void Bot::DoneErrand(const Decision& decision) {
    using E = Decision::Errand;
    using Store = Errands::Store;
    switch (decision.errand) {
        case E::None:
            break;
        case E::Spin:
            errands_.spun = true;
            break;
        case E::OpenStore:
            errands_.store = Store::Open;
            break;
        case E::StoreVideo: {
            errands_.store = Store::Watched;
            errands_.video = decision.path;
            const size_t slash = decision.path.rfind('/');
            // The texts under the button's parent, as they read before the click.
            errands_.rowBefore = TextsOf(view_, decision.path.substr(0, slash));
            errands_.watchedAt = view_.time;
            break;
        }
        case E::LeaveStore:
            errands_.store = Store::Done;
            break;
    }
}

void Bot::Release() {
    if (holding_.empty()) return;
    const engine::ui::ClickResult r = engine::ui::ReleaseByPath(world_, holding_);
    world_.GetLog().Debug("[Autoplay] let go of {}{}", holding_, r ? "" : ": " + r.reason);
    // Cleared even when the release was refused, so it is tried once and the bot cannot get stuck
    // holding.
    holding_.clear();
    lastTap_ = view_.time;
}

Decision Bot::Consider(PolicyContext context) const {
    return policy_.Decide(view_, Completed(context), memory_);
}

std::string Bot::ExplainButtons(const PolicyContext& context) const {
    const PolicyContext c = Completed(context);
    std::string out;
    for (const ShownButton& b : view_.buttons) {
        if (!out.empty()) out += '\n';
        out += fmt::format("{} \"{}\": {}", b.path, b.label, policy_.WhyNot(b, view_, c, memory_));
    }
    return out;
}

}  // namespace app::autoplay
