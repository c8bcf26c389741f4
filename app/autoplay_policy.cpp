/*
 * Picks the bot's next step from one reading of the screen. Policy::Decide asks an ordered chain
 * of steps, and the first that yields a decision ends the search; a helper returning an empty
 * optional passes the turn on, while a Wait it returns stops the chain. Nothing is stored here:
 * the place, the errands and the coins come in with the context, the taps and give-ups with the
 * memory, and the fields of the Decision tell the caller which of them to bring up to date. WhyNot
 * puts the same conditions into words for one button without running Decide, so a change to one
 * has to be matched in the other.
 */
#include "app/autoplay_policy.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace app::autoplay {

namespace {

using Place = PolicyContext::Place;

// The common gate for taps. Held buttons fail it because a tap is the wrong act for them; the loop
// near the end of Decide picks them up with Act::Hold instead.
bool MayTap(const ShownButton& b, const TapMemory& memory) {
    return b.Tappable() && !b.locked && !b.hold && !memory.givenUp.count(b.path);
}

// A task button is left out even when its label is a number, so the HUD cannot pass for a level
// list.
bool IsLevelButton(const ShownButton& b) {
    return !b.taskButton && WholeNumber(b.label).has_value();
}

// The selector's mode buttons: its buttons that are neither level buttons nor known labels.
std::vector<const ShownButton*> ModeButtons(const ScreenView& view) {
    // The pointers go into view.buttons, so the list is good only while that view lives and stays
    // unchanged.
    std::vector<const ShownButton*> out;
    // Locked or refused buttons stay in the list, because a mode is found by its position:
    // dropping a locked first mode would turn mode 2 into mode 1.
    for (const ShownButton& b : view.buttons)
        if (Policy::KindOf(b) == ButtonKind::Other && !IsLevelButton(b) && !b.hold)
            out.push_back(&b);
    return out;
}

bool AnyLevelButton(const ScreenView& view) {
    return std::any_of(view.buttons.begin(), view.buttons.end(), IsLevelButton);
}

// An offer counts even when it is locked, refused or given up, so the prompt round it is still
// declined in Decide.
bool OfferShown(const ScreenView& view) {
    return std::any_of(view.buttons.begin(), view.buttons.end(),
                       [](const ShownButton& b) { return Policy::KindOf(b) == ButtonKind::Offer; });
}

// The kind goes into the decision with the path, so the caller need not classify the button again.
// The marks for errands and modes keep their defaults until the calling step sets them.
Decision Tap(const ShownButton& b, std::string why) {
    Decision d;
    d.act = Decision::Act::Tap;
    d.path = b.path;
    d.kind = Policy::KindOf(b);
    d.why = std::move(why);
    return d;
}

// A fresh Decision already has Act::Wait, so only the reason is filled in.
Decision Wait(std::string why) {
    Decision d;
    d.why = std::move(why);
    return d;
}

// The item panel of a level: a "Buy" (with the price its slot shows) whose price the resting coin
// counter covers is tapped; with none covered, the video that gets every item is left to the offer
// step under Videos::Take, and otherwise the level is blocked. Nothing when no Buy button is shown.
std::optional<Decision> Items(const ScreenView& view, const PolicyContext& context,
                              const TapMemory& memory) {
    // KindOf gives Buy only to a button with a price, which is why the prices of these buttons are
    // dereferenced below without a check.
    std::vector<const ShownButton*> buys;
    for (const ShownButton& b : view.buttons)
        if (Policy::KindOf(b) == ButtonKind::Buy && MayTap(b, memory)) buys.push_back(&b);
    if (buys.empty()) return std::nullopt;
    // Without a reading there are two cases. A counter on screen will come to rest, so this is a
    // plain wait; with no counter at all the price can never be compared here, so the wait is
    // marked blocked.
    if (!context.coins) {
        if (view.CoinCounter()) return Wait("the coin counter is still rolling");
        Decision d = Wait("an item is for sale, and no coin counter is shown");
        d.blocked = true;
        return d;
    }
    const int coins = *context.coins;
    const ShownButton* cheapest = nullptr;
    for (const ShownButton* b : buys) {
        // The first covered item in screen order wins, not the cheapest: with prices 300, 150 and
        // 100 and 200 coins, the one for 150 is bought.
        if (*b->price <= coins)
            return Tap(*b, fmt::format("buy the item for {} coins (the counter shows {})",
                                       *b->price, coins));
        // Matters only when the loop ends without a purchase. Prices 500 and 300 with 200 coins
        // leave 300 here, giving "needs 300 coins, has 200".
        if (!cheapest || *b->price < *cheapest->price) cheapest = b;
    }
    const bool videoOffered =
        std::any_of(view.buttons.begin(), view.buttons.end(), [&](const ShownButton& b) {
            return Policy::KindOf(b) == ButtonKind::Offer && MayTap(b, memory);
        });
    // The empty result sends Decide on to its offer loop, which applies the same MayTap test and
    // so finds the video. Returning a Wait here would end the chain before it.
    if (videoOffered && context.videos == Videos::Take) return std::nullopt;
    Decision d = Wait(fmt::format("needs {} coins, has {}", *cheapest->price, coins));
    if (videoOffered) d.why += " (the video that gets every item is declined)";
    d.blocked = true;
    return d;
}

// With nothing else to do, a prompt is answered with its "No thanks" or "Later" (a rating
// prompt, a purchase), which never costs anything.
Decision DeclineOrWait(const ScreenView& view, const TapMemory& memory, std::string why) {
    for (const ShownButton& b : view.buttons)
        if (Policy::KindOf(b) == ButtonKind::Decline && MayTap(b, memory))
            return Tap(b, fmt::format("answer \"{}\"", b.label));
    return Wait(std::move(why));
}

// "/Canvas/Row/Watch" gives "/Canvas/Row"; a path without a slash gives an empty string.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The menu's errands of the run (step 0), or nothing.
std::optional<Decision> Errand(const ScreenView& view, const PolicyContext& context,
                               const TapMemory& memory) {
    using E = Decision::Errand;
    using Store = Errands::Store;
    const Errands& errands = context.errands;
    // The errands are only read here, so the mark on the decision is how the caller learns which
    // one this tap carries out.
    const auto errand = [](const ShownButton& b, E what, std::string why) {
        Decision d = Tap(b, std::move(why));
        d.errand = what;
        return d;
    };
    // When no bonus button may be tapped, the search goes on to the store instead of waiting for
    // the spin.
    if (!errands.spun)
        for (const ShownButton& b : view.buttons)
            if (Policy::KindOf(b) == ButtonKind::Bonus && MayTap(b, memory))
                return errand(b, E::Spin, fmt::format("take the free \"{}\"", b.label));
    if (context.videos != Videos::Take) return std::nullopt;
    // A state whose button is missing breaks out to the empty result, and Decide goes on with its
    // other steps, so an errand never holds up the menus.
    switch (errands.store) {
        case Store::NotYet:
            for (const ShownButton& b : view.buttons)
                if (Policy::KindOf(b) == ButtonKind::Store && MayTap(b, memory))
                    return errand(b, E::OpenStore, fmt::format("visit the \"{}\"", b.label));
            break;
        // Several rows may carry the same label, so the reason names the row by its parent path.
        // Only the first video that may be tapped is taken.
        case Store::Open:
            for (const ShownButton& b : view.buttons)
                if (Policy::KindOf(b) == ButtonKind::Offer && MayTap(b, memory))
                    return errand(b, E::StoreVideo,
                                  fmt::format("take one video of the store: \"{}\" of {}", b.label,
                                              ParentOf(b.path)));
            break;
        case Store::Watched: {
            // The row's texts now are set against those kept when the video was tapped. A row that
            // had texts and has since vanished reads as empty, which counts as a change too.
            const bool changed = TextsOf(view, ParentOf(errands.video)) != errands.rowBefore;
            // With watchedAt at 100.0 and the row unchanged, the bot stays until view.time reaches
            // 120.0. A changed row lets it leave at once.
            if (!changed && view.time - errands.watchedAt < kStoreWaitSeconds) break;
            // The button is found by the name of its label rule, not by its kind, and MayTap is
            // not asked: having been given up on does not keep the bot from leaving.
            for (const ShownButton& b : view.buttons)
                if (Classify(b.label).rule == "back" && b.Tappable() && !b.locked)
                    return errand(b, E::LeaveStore,
                                  fmt::format("leave the store with \"{}\"", b.label));
            break;
        }
        case Store::Done:
            break;
    }
    return std::nullopt;
}

// Handles both pages of the selector, told apart by whether a level button is shown. It always
// returns a decision, so nothing after it in Decide runs for this place.
Decision Selector(const ScreenView& view, const PolicyContext& context, const TapMemory& memory) {
    if (AnyLevelButton(view)) {
        // Level numbers look the same under each mode, so a list that was open already could
        // belong to another mode; tapping in it might start the wrong level.
        if (!context.modeChosen)
            return Wait(fmt::format("a level list is open, but mode {} was not chosen here",
                                    context.wantMode));
        // The first button with the wanted number settles the matter: if it cannot be tapped, the
        // bot waits and does not look for a second one.
        for (const ShownButton& b : view.buttons)
            if (IsLevelButton(b) && WholeNumber(b.label) == context.wantLevel) {
                if (MayTap(b, memory)) return Tap(b, fmt::format("level {}", context.wantLevel));
                return Wait(
                    fmt::format("the button of level {} cannot be tapped", context.wantLevel));
            }
        return Wait(fmt::format("no button of level {} is shown", context.wantLevel));
    }
    const std::vector<const ShownButton*> modes = ModeButtons(view);
    // This range check must come before the index below, which turns the count from 1 into one
    // from 0: mode 2 is modes[1]. Mode 3 with two buttons shown ends here with "(2 mode buttons)".
    if (context.wantMode < 1 || context.wantMode > static_cast<int>(modes.size()))
        return Wait(fmt::format("no button of mode {} is shown ({} mode button{})",
                                context.wantMode, modes.size(), modes.size() == 1 ? "" : "s"));
    const ShownButton& b = *modes[context.wantMode - 1];
    if (!MayTap(b, memory))
        return Wait(fmt::format("the button of mode {} cannot be tapped", context.wantMode));
    Decision d = Tap(b, fmt::format("mode {}", context.wantMode));
    // Sets this tap apart from a level tap. The level page above is used only once
    // context.modeChosen is true.
    d.choosesMode = true;
    return d;
}

}  // namespace

// The character after the prefix must be a slash, so "/Canvas/Row1" takes in "/Canvas/Row1/Price"
// but not "/Canvas/Row10/Price". A text on the row itself is left out. The newline after each text
// keeps "ab", "c" distinct from "a", "bc" when two readings are compared.
std::string TextsOf(const ScreenView& view, const std::string& row) {
    std::string out;
    for (const ShownText& t : view.texts)
        if (t.path.size() > row.size() && t.path.compare(0, row.size(), row) == 0 &&
            t.path[row.size()] == '/')
            out += t.text + "\n";
    return out;
}

// Other code here relies on one promise of this method: a Buy always has a price.
ButtonKind Policy::KindOf(const ShownButton& button) {
    if (button.taskButton) return ButtonKind::Other;
    const ButtonKind kind = Classify(button.label).kind;
    // A "Buy" without a price beside it is no purchase of the item panel: an activity's button.
    if (kind == ButtonKind::Buy && !button.price) return ButtonKind::Other;
    return kind;
}

Decision Policy::Decide(const ScreenView& view, const PolicyContext& context,
                        const TapMemory& memory) const {
    // Errands come before the proceed buttons; the other way round, a "Play" in the menu would win
    // each time and the spin or the store would never get its turn.
    if (context.place == Place::Menus)
        if (std::optional<Decision> errand = Errand(view, context, memory)) return *errand;

    for (const ShownButton& b : view.buttons)
        if (KindOf(b) == ButtonKind::Proceed && MayTap(b, memory))
            return Tap(b, fmt::format("proceed \"{}\"", b.label));

    // A Wait from Items ends the decision as well, so with an item panel open the bot neither
    // walks nor taps tasks.
    if (context.place == Place::Level)
        if (std::optional<Decision> buy = Items(view, context, memory)) return *buy;

    // The store's videos are the store errand's: one, not every one.
    using Store = Errands::Store;
    // Only the Open and Watched states hold the offers back. Before and after the visit, an offer
    // met in the menus is taken like one anywhere else.
    const bool inStore = context.place == Place::Menus && (context.errands.store == Store::Open ||
                                                           context.errands.store == Store::Watched);
    if (context.videos == Videos::Take) {
        for (const ShownButton& b : view.buttons)
            if (!inStore && KindOf(b) == ButtonKind::Offer && MayTap(b, memory))
                return Tap(b, fmt::format("take the video \"{}\"", b.label));
    } else if (OfferShown(view)) {
        for (const ShownButton& b : view.buttons)
            if (KindOf(b) == ButtonKind::Decline && MayTap(b, memory))
                return Tap(b, fmt::format("decline the video with \"{}\"", b.label));
    }

    // Only a level being played goes past this switch; the tasks, walks and leftover buttons below
    // never apply to the other places.
    switch (context.place) {
        case Place::Menus:
        case Place::LevelEnded:
            return DeclineOrWait(view, memory, "nothing to tap that moves on");
        case Place::Selector:
            return Selector(view, context, memory);
        case Place::Level:
            break;
    }

    // A speaker is speaking: the box's Next or Close follows.
    if (view.dialogue) return Wait("the dialogue box shows a line, and neither Next nor Close yet");

    for (const ShownButton& b : view.buttons)
        if (b.taskButton && MayTap(b, memory))
            return Tap(b, fmt::format("the task \"{}\"", b.label));

    // A popup over the world is answered before the player walks on.
    const bool mayWalk = view.player && !view.markers.empty() && view.middleCoveredBy.empty();
    if (mayWalk && context.videos == Videos::Take) {
        const ShownMarker* pickup = nullptr;
        // The strict comparison below keeps the first of two pickups at equal distance. If all of
        // them are done, pickup stays null and the bot heads for the marker.
        float nearest = std::numeric_limits<float>::max();
        for (const ShownMarker& p : view.pickups) {
            if (memory.pickupsDone.count(p.path)) continue;
            const float d = glm::distance(p.position, view.player->position);
            if (d < nearest) {
                nearest = d;
                pickup = &p;
            }
        }
        if (pickup) {
            Decision d;
            d.act = Decision::Act::Walk;
            d.path = pickup->path;
            // Tells the caller that the path is a pickup's and not a marker's, as both walks use
            // the same act.
            d.pickup = true;
            d.why = "go for the reward pickup on the way";
            return d;
        }
    }
    if (mayWalk) {
        Decision d;
        d.act = Decision::Act::Walk;
        // The result is dereferenced unchecked, resting on mayWalk having required a player and at
        // least one marker.
        d.path = view.NearestMarker()->path;
        d.why = "walk to the marker";
        return d;
    }

    // Any other button, round the shown ones: the one tapped longest ago (or never) first.
    const ShownButton* other = nullptr;
    double otherTapped = std::numeric_limits<double>::max();
    for (const ShownButton& b : view.buttons) {
        const ButtonKind kind = KindOf(b);
        const bool anyOther = kind == ButtonKind::Other || kind == ButtonKind::Bonus ||
                              kind == ButtonKind::Store;  // the menu's words mean nothing here
        if (b.taskButton || !anyOther || !MayTap(b, memory)) continue;
        const auto it = memory.lastTap.find(b.path);
        // A button never tapped gets -1, below times counted from zero. With A tapped at 12.0, B
        // at 8.5 and C never, C is chosen; once C is tapped at 14.0, B is next. This rotation
        // keeps the bot from pressing one button forever.
        const double tapped = it == memory.lastTap.end() ? -1.0 : it->second;
        if (!other || tapped < otherTapped) {
            other = &b;
            otherTapped = tapped;
        }
    }
    if (other) return Tap(*other, fmt::format("the button \"{}\"", other->label));

    // Tappable and locked are tested directly because MayTap turns down held buttons. The memory
    // of given-up buttons is not asked here.
    for (const ShownButton& b : view.buttons)
        if (b.hold && b.Tappable() && !b.locked) {
            Decision d;
            d.act = Decision::Act::Hold;
            d.path = b.path;
            d.why = fmt::format("hold \"{}\"", b.label);
            return d;
        }
    // Getting here with a player and a marker means the cover alone stopped the walk, so the
    // reason names it.
    if (!view.middleCoveredBy.empty() && view.player && !view.markers.empty())
        return DeclineOrWait(view, memory,
                             fmt::format("{} covers the middle of the screen, and none of its "
                                         "buttons may be tapped",
                                         view.middleCoveredBy));
    return DeclineOrWait(view, memory,
                         view.buttons.empty() ? "no button and no marker is shown"
                                              : "no button it may tap and no marker is shown");
}

// The first reason that fits is returned, so the order matters: a denied label is reported before
// a refusal or a lock, and those before anything that depends on the place.
std::string Policy::WhyNot(const ShownButton& b, const ScreenView& view,
                           const PolicyContext& context, const TapMemory& memory) const {
    const LabelMeaning meaning = Classify(b.label);
    const ButtonKind kind = KindOf(b);
    if (!b.taskButton && kind == ButtonKind::Deny)
        return fmt::format(
            "never tapped (\"{}\" leaves or pauses the level, or opens a side screen)",
            meaning.rule);
    if (!b.Tappable()) return b.refusal;
    if (b.locked) return "locked";
    if (memory.givenUp.count(b.path)) return "tapped again and again with nothing changing";
    if (b.hold) return "a held button: held only when nothing else moves the level on";
    if (kind == ButtonKind::SkipLevel)
        return "a rewarded video that skips the level, never taken (the level is played to its "
               "end)";
    if (kind == ButtonKind::Offer && context.videos == Videos::Decline)
        return "a rewarded video, declined (--autoplay-videos decline)";
    // The place is tested before the coins, so a purchase outside a level is never explained by
    // its price. In a level, 300 against 200 coins reads "a purchase of 300 coins, and the counter
    // shows 200".
    if (kind == ButtonKind::Buy) {
        if (context.place != Place::Level) return "a purchase: bought only in a level's item panel";
        if (!context.coins) return "a purchase: tapped once the coin counter rests";
        return *b.price <= *context.coins
                   ? fmt::format("a purchase of {} coins, covered by the {} shown", *b.price,
                                 *context.coins)
                   : fmt::format("a purchase of {} coins, and the counter shows {}", *b.price,
                                 *context.coins);
    }
    // With an offer on screen this is passed over, and the button ends at the last line as one
    // that could be tapped.
    if (kind == ButtonKind::Decline && !OfferShown(view))
        return "says no to a prompt: tapped when nothing else is on";
    // Bonus and store labels have a meaning in the menus only; in a level they fall through to the
    // last line, as Decide treats them there like other buttons.
    if (context.place == Place::Menus) {
        if (kind == ButtonKind::Bonus)
            return context.errands.spun ? "a free reward, taken once in the run already"
                                        : "a free reward, taken once in the run";
        if (kind == ButtonKind::Store)
            return context.videos != Videos::Take ? "the store of videos, visited under take only"
                   : context.errands.store == Errands::Store::NotYet
                       ? "the store of videos, visited once in the run"
                       : "the store of videos, visited once in the run already";
        if (kind == ButtonKind::Offer && context.videos == Videos::Take &&
            (context.errands.store == Errands::Store::Open ||
             context.errands.store == Errands::Store::Watched))
            return "a video of the store: one is taken in the run";
    }
    if (kind == ButtonKind::Other && !b.taskButton) {
        if (context.place == Place::Selector) {
            if (IsLevelButton(b))
                return WholeNumber(b.label) == context.wantLevel
                           ? "the wanted level, tapped once its mode is chosen"
                           : fmt::format("not the wanted level ({})", context.wantLevel);
            return "a mode button";
        }
        if (context.place != Place::Level) return "not a button that moves on";
    }
    return "a player could tap it";
}

}  // namespace app::autoplay
