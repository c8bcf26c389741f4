#pragma once
// What the screen says about the level, as the autoplay bot reads it: whether its end panel is
// shown (won or lost), and which mode and level the HUD says are in play. Both are read from a
// ScreenView, never from a word anywhere on it:
// - an end panel is a shown title text whose words begin with "Level Complete" (or "Level
//   Completed") for a win, "Level Failed" for a loss, together with one of the panel's own
//   buttons shown below the title's parent (the panel): "Next", "Next mode" or "Home" on a
//   success panel, "Restart" or "Home" on the failure panel. The buttons count as shown also
//   when something stands over them (an offer popup over the success panel), since the panel is
//   still there for a player to see; so "Level Complete! New mode unlocked" with its "Next mode"
//   is a win, and an instruction that says "Level Complete" on a panel with only "OK" is not;
// - the level in play is a shown text that reads "Mode M · Level L" (any separator, any case),
//   M and L counted from 1, which the HUD shows while the level is played.
//
// Plain functions over a snapshot; no state.
#include <optional>
#include <string>
#include <string_view>

#include "app/autoplay_screen.hpp"

namespace app::autoplay {

enum class Verdict { None, Won, Lost };

// What the words of a title say: Won for "Level Complete ...", Lost for "Level Failed ...".
Verdict TitleVerdict(std::string_view title);

struct EndPanel {
    Verdict verdict = Verdict::None;
    std::string panel;  // the panel's path
    std::string title;  // its title as shown
};

// The end panel shown on `view`; its verdict is None when there is none. A failure panel wins
// over a success panel shown with it.
EndPanel ReadEndPanel(const ScreenView& view);

struct LevelInPlay {
    int mode = 0;  // counted from 1
    int level = 0;
    std::string text;  // as shown
};

// The mode and level the screen says are in play, if a text says so.
std::optional<LevelInPlay> ReadLevelInPlay(const ScreenView& view);

}  // namespace app::autoplay
