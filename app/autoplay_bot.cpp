#include "app/autoplay_bot.hpp"

#include <functional>

#include <fmt/format.h>

#include "platform/core/world.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/ui/click_by_path.hpp"

namespace app::autoplay {

namespace {

constexpr double kTapGap = 0.5;       // seconds between two taps (or a tap and a hold)
constexpr double kHoldSeconds = 2.0;  // how long a held button is held
constexpr int kIdleTapsToGiveUp = 2;  // taps after the first that changed nothing
constexpr double kCoinsRest = 0.8;    // seconds the coin counter shows one number at rest

void Mix(uint64_t& h, const std::string& s) {
    h ^= std::hash<std::string>{}(s) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

}  // namespace

Bot::Bot(engine::World& world) : world_(world), reader_(world), walker_(world) {}

Bot::~Bot() {
    Release();
}

void Bot::OnSceneChanged() {
    Release();
    walker_.Stop();
    memory_ = {};
    screenAtTap_.clear();
    idleTaps_.clear();
    modeChosen_ = false;
    coinsShown_.reset();
    blockedSince_.reset();
}

PolicyContext Bot::Completed(PolicyContext context) const {
    context.modeChosen = modeChosen_;
    if (coinsShown_ && view_.time - coinsSince_ >= kCoinsRest) context.coins = coinsShown_;
    return context;
}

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
    if (view_.coins != coinsShown_) {
        coinsShown_ = view_.coins;
        coinsSince_ = view_.time;
    }
    return view_;
}

void Bot::Act(PolicyContext context) {
    context = Completed(context);
    const double now = view_.time;
    // A full-screen ad covers everything. In the window it stays until the player taps its close
    // button once the countdown shows it; headless the network closes it itself.
    if (engine::AdDisplay* ads = world_.Find<engine::AdDisplay>(); ads && ads->fullScreen) {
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
    decision_ = policy_.Decide(view_, context, memory_);
    if (!decision_.blocked)
        blockedSince_.reset();
    else if (!blockedSince_)
        blockedSince_ = now;

    if (!holding_.empty()) {
        const bool holdOn = decision_.act == Decision::Act::Hold && decision_.path == holding_ &&
                            now - holdSince_ < kHoldSeconds;
        if (!holdOn) Release();
        return;
    }
    if (decision_.act != Decision::Act::Walk) walker_.Stop();
    switch (decision_.act) {
        case Decision::Act::Wait:
            break;
        case Decision::Act::Walk:
            for (const ShownMarker& m : view_.markers)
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
                lastTap_ = now;
                const engine::ui::ClickResult r = engine::ui::PressByPath(world_, decision_.path);
                world_.GetLog().Debug("[Autoplay] hold {} ({}){}", decision_.path, decision_.why,
                                      r ? "" : ": " + r.reason);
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
        const uint64_t screen = Signature();
        const auto it = screenAtTap_.find(decision.path);
        if (it != screenAtTap_.end() && it->second == screen) {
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
    if (r && decision.choosesMode) modeChosen_ = true;
}

void Bot::Release() {
    if (holding_.empty()) return;
    const engine::ui::ClickResult r = engine::ui::ReleaseByPath(world_, holding_);
    world_.GetLog().Debug("[Autoplay] let go of {}{}", holding_, r ? "" : ": " + r.reason);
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
