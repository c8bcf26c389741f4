#pragma once
// The coins as the autoplay bot follows them: what the coin counter reads, and what the screen
// said was earned or spent, so that the run can check at the end of each level that the
// counter moved by exactly that much.
//
// What was said, as a player reads it:
// - a panel that the bot closes with a proceed button ("OK", "Collect") and that offers no
//   video says what it paid in a text with a whole number followed by "coins" ("You have got
//   200 coins.", "You earned 250 Coins.", "500 coins are yours!");
// - a level's own coins are the whole number shown on its success panel, read once the panel
//   stands alone (after the doubling offer is answered: "200", or "400" doubled);
// - a purchase is the whole number shown beside a "Buy" button, spent once the button's item
//   shows "Owned".
// The counter is read once it has stopped rolling: the same number for kSettleSeconds since it
// last changed and since the bot last did something (a tap, or a full-screen ad it waited
// through), as a payout lands a moment after the tap or the video that earned it.
//
// Lifecycle: a plain object the bot keeps for the whole run; it holds no pointers into the
// World.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay_screen.hpp"

namespace app::autoplay {

// A counter that rolls to each new balance over about 0.6 s counts as still once it has read
// the same for this long.
inline constexpr double kSettleSeconds = 0.75;

struct CoinEntry {
    int amount = 0;    // earned (more than 0) or spent (less than 0)
    std::string said;  // what the screen said, as shown (on one line)
};

// What the counter read at the end of a level, against where it stood before.
struct CoinCheck {
    int reading = 0;
    std::optional<int> from;  // the reading before; none for the run's first
    std::vector<CoinEntry> entries;
    int Said() const;
    bool Agrees() const { return !from || *from + Said() == reading; }
};

// "You earned 250 Coins." → 250: a whole number followed by the word "coin" or "coins".
std::optional<int> CoinsInText(std::string_view text);

class CoinBook {
  public:
    // Each frame: follows the counter, takes the first still reading as where the run starts
    // from, and settles a purchase once its item shows as owned.
    void Look(const ScreenView& view);
    // A tap that went through: a proceed button's panel may say what it paid; a "Buy" starts a
    // purchase.
    void Tapped(const ScreenView& view, const ShownButton& button);
    void Said(int amount, std::string said);
    // The bot did something that may pay in a moment: the counter is not still before
    // kSettleSeconds from now.
    void Touched(double now) { touchedAt_ = now; }

    // The counter's number, once it has read the same for kSettleSeconds; none while it rolls
    // or is not shown.
    std::optional<int> Still(double now) const;
    bool Shown() const { return shown_.has_value(); }
    // The level ends with the counter still: its check, and the next level counts from here.
    CoinCheck Close(int reading);
    // A level that ended without its result: what was said is dropped, and the next still
    // reading is where the counting starts again.
    void Restart();

  private:
    std::optional<int> shown_;
    double changedAt_ = 0.0;
    double touchedAt_ = -1e9;
    double now_ = 0.0;
    std::optional<int> from_;
    std::vector<CoinEntry> said_;
    struct Purchase {
        std::string slot;
        int price = 0;
        double at = 0.0;
    };
    std::optional<Purchase> purchase_;
};

}  // namespace app::autoplay
