#pragma once
// The words of the autoplay bot: what a button's label means to it. One table holds every label
// the bot knows, with its kind; labels are compared word by word, ignoring case, so "OK", "Ok!",
// "OkButton" and "btn_ok" all read as "ok", and a rule matches when its words stand together
// anywhere in the label ("Next mode" matches "next"). When several rules match, the one of more
// words wins ("No thanks" over "No"), then the one earlier in the table.
//
// Plain functions over strings; no state.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::autoplay {

enum class ButtonKind {
    Proceed,    // moves the game on: "OK", "Play", "Next" ...
    Offer,      // a rewarded video: "Watch", "Free" ... (taken or declined by the policy)
    SkipLevel,  // a rewarded video that skips the level being played: never taken
    Decline,    // declines an offer: "No thanks", "Cancel"
    Deny,       // leaves or pauses the level, or opens a side screen: never tapped
    Buy,        // buys an item the level needs with coins: "Buy" (tapped when the coins cover it)
    Bonus,      // a free reward of the menu: "Free spin", taken once in a run
    Store,      // the menu's store of video unlocks: visited once in a run that takes videos
    Other,      // anything else: a task or activity button in a level
};

std::string_view KindName(ButtonKind kind);

struct LabelMeaning {
    ButtonKind kind = ButtonKind::Other;
    std::string_view rule;  // the table's words that matched; empty for Other
};

// The meaning of a button's label.
LabelMeaning Classify(std::string_view label);

// The lower-case words of a text: runs of letters and digits, also split where a lower-case
// letter meets an upper-case one ("PauseButton" → "pause", "button").
std::vector<std::string> Words(std::string_view text);

// "3" → 3: a label that is a whole number, as the selector's level buttons are.
std::optional<int> WholeNumber(std::string_view label);

// A name that shows a lock ("Lock", "LockIcon", "padlock"), as a locked button's icon does.
bool NamesALock(std::string_view name);

}  // namespace app::autoplay
