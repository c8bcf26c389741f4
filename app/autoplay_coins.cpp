/*
 * Keeps the coin counter's last reading and a list of the amounts the screen announced, to be
 * compared when a level closes. Look follows the counter each frame and settles a pending
 * purchase, while Tapped reads a panel as the bot closes it or buys from it. Nothing is listed
 * until a first still reading gives a point to count from.
 */
#include "app/autoplay_coins.hpp"

#include <algorithm>
#include <cctype>

#include "app/autoplay_labels.hpp"

namespace app::autoplay {

namespace {

// A purchase not settled by then was refused (too few coins).
constexpr double kPurchaseSeconds = 5.0;

std::string OneLine(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A gap is written only before a following character, so leading and trailing space
            // vanish.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// "Menu/Panel/OK" gives "Menu/Panel"; a path without a parent gives an empty string, which Tapped
// ignores.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// `word` must be lower case, as Words lowers the text.
bool HasWord(std::string_view text, std::string_view word) {
    const std::vector<std::string> words = Words(text);
    return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

int CoinCheck::Said() const {
    int sum = 0;
    for (const CoinEntry& e : entries)
        sum += e.amount;
    return sum;
}

std::optional<int> CoinsInText(std::string_view text) {
    const std::vector<std::string> words = Words(text);
    // Comparing i + 1 with the size keeps an empty text from wrapping below zero.
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i + 1] == "coin" || words[i + 1] == "coins")
            if (std::optional<int> n = WholeNumber(words[i])) return n;
    return std::nullopt;
}

void CoinBook::Look(const ScreenView& view) {
    now_ = view.time;
    const std::optional<int> counter = view.CoinCounter();
    // A counter that appears or vanishes is a change too and restarts the wait.
    if (counter != shown_) {
        shown_ = counter;
        changedAt_ = view.time;
    }
    if (!from_)
        if (std::optional<int> still = Still(view.time)) {
            from_ = still;
            said_.clear();  // said before there was a reading to count from
        }
    if (purchase_) {
        for (const ShownText* t : view.TextsOf(purchase_->slot))
            if (HasWord(t->text, "owned")) {
                Said(-purchase_->price, "the price " + std::to_string(purchase_->price) +
                                            " beside \"Buy\" on " + purchase_->slot);
                purchase_.reset();
                // purchase_ is empty now, and both the loop and the timeout below would read it.
                return;
            }
        if (view.time - purchase_->at > kPurchaseSeconds) purchase_.reset();
    }
}

void CoinBook::Tapped(const ScreenView& view, const ShownButton& button) {
    const std::string panel = ParentOf(button.path);
    if (panel.empty()) return;
    const ButtonKind kind = Classify(button.label).kind;
    // The slash added to the panel's path keeps "Panel2/Watch" from counting as part of "Panel".
    if (kind == ButtonKind::Proceed && !button.taskButton) {
        // A panel that offers a video says what the video would pay, not what was paid.
        for (const ShownButton& b : view.buttons)
            if (Classify(b.label).kind == ButtonKind::Offer &&
                b.path.compare(0, panel.size() + 1, panel + "/") == 0)
                return;
        for (const ShownText* t : view.TextsOf(panel))
            if (std::optional<int> n = CoinsInText(t->text)) Said(*n, OneLine(t->text));
        return;
    }
    if (HasWord(button.label, "buy")) {
        for (const ShownText* t : view.TextsOf(panel))
            if (std::optional<int> price = WholeNumber(t->text)) {
                // Only noted here: the price is booked once Look sees the item owned. A newer
                // purchase replaces a pending one.
                purchase_ = Purchase{panel, *price, view.time};
                return;
            }
    }
}

void CoinBook::Said(int amount, std::string said) {
    if (from_) said_.push_back({amount, std::move(said)});
}

std::optional<int> CoinBook::Still(double now) const {
    // The later of the two times counts: changed at 10.0 s and touched at 10.5 s, the counter is
    // still from 11.25 s.
    if (!shown_ || now - std::max(changedAt_, touchedAt_) < kSettleSeconds) return std::nullopt;
    return shown_;
}

// From 200, with entries of 250 and -100, a reading of 350 agrees.
CoinCheck CoinBook::Close(int reading) {
    CoinCheck check;
    check.reading = reading;
    check.from = from_;
    check.entries = std::move(said_);
    said_.clear();
    from_ = reading;
    return check;
}

void CoinBook::Restart() {
    // shown_ and its times stay, so a counter already at rest gives the new start at the next
    // Look.
    from_.reset();
    said_.clear();
    purchase_.reset();
}

}  // namespace app::autoplay
