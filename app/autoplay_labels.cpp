#include "app/autoplay_labels.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace app::autoplay {

namespace {

struct Rule {
    // Views a string literal, so the rule that Classify hands out in LabelMeaning stays valid for
    // the whole run.
    std::string_view words;
    ButtonKind kind;
};

// Every label the bot knows. Deny comes first so that, between rules of as many words, the
// careful reading wins.
constexpr std::array kRules = {
    // Leaving or pausing the level, or side screens.
    Rule{"home", ButtonKind::Deny},
    Rule{"pause", ButtonKind::Deny},
    Rule{"settings", ButtonKind::Deny},
    Rule{"setting", ButtonKind::Deny},
    Rule{"restart", ButtonKind::Deny},
    Rule{"back", ButtonKind::Deny},
    Rule{"exit", ButtonKind::Deny},
    Rule{"quit", ButtonKind::Deny},
    Rule{"rate", ButtonKind::Deny},
    Rule{"share", ButtonKind::Deny},
    Rule{"more games", ButtonKind::Deny},
    Rule{"dress up", ButtonKind::Deny},
    Rule{"shop", ButtonKind::Deny},
    Rule{"no", ButtonKind::Deny},
    // Rewarded videos. A video that skips the level is one the bot never takes: it is there to
    // play the level to its end.
    Rule{"watch", ButtonKind::Offer},
    Rule{"watch video", ButtonKind::Offer},
    Rule{"skip level", ButtonKind::SkipLevel},
    Rule{"skip", ButtonKind::Offer},
    Rule{"free", ButtonKind::Offer},
    // The menu's free spin and its store, which the policy visits once in a run.
    Rule{"free spin", ButtonKind::Bonus},
    Rule{"store", ButtonKind::Store},
    // Declining one.
    Rule{"no thanks", ButtonKind::Decline},
    Rule{"cancel", ButtonKind::Decline},
    Rule{"later", ButtonKind::Decline},
    Rule{"not now", ButtonKind::Decline},
    // Buying an item with coins, once the coin counter covers its price.
    Rule{"buy", ButtonKind::Buy},
    // Moving on.
    Rule{"ok", ButtonKind::Proceed},
    Rule{"okay", ButtonKind::Proceed},
    Rule{"play", ButtonKind::Proceed},
    Rule{"start", ButtonKind::Proceed},
    Rule{"continue", ButtonKind::Proceed},
    Rule{"next", ButtonKind::Proceed},
    Rule{"collect", ButtonKind::Proceed},
    Rule{"close", ButtonKind::Proceed},
    Rule{"got it", ButtonKind::Proceed},
    Rule{"done", ButtonKind::Proceed},
};

bool IsAlnum(char c) {
    // The cast is needed because std::isalnum is undefined for negative values, which bytes beyond
    // ASCII have where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Whether `needle` stands as a run of whole words inside `hay`.
bool ContainsRun(const std::vector<std::string>& hay, const std::vector<std::string>& needle) {
    // std::search finds an empty needle at the very start, so without this check a text with no
    // words would match any label that has some.
    if (needle.empty() || needle.size() > hay.size()) return false;
    // Whole words are compared, not letters: "no" is found in "No thanks" but not in "Now" or
    // "Notes".
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

}  // namespace

std::string_view KindName(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Proceed:
            return "proceed";
        case ButtonKind::Offer:
            return "video offer";
        case ButtonKind::SkipLevel:
            return "level skip";
        case ButtonKind::Decline:
            return "decline";
        case ButtonKind::Deny:
            return "never tapped";
        case ButtonKind::Buy:
            return "purchase";
        case ButtonKind::Bonus:
            return "bonus";
        case ButtonKind::Store:
            return "store";
        case ButtonKind::Other:
            return "other";
    }
    return "other";
}

// Digits belong to words and only a lower-case letter followed by a capital splits one, so
// "Level12" gives "level12", "btn_ok" gives "btn" and "ok", and "OKButton" stays the single word
// "okbutton".
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    char previous = ' ';
    for (char c : text) {
        if (!IsAlnum(c)) {
            if (!word.empty()) out.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is cleared before the next word
            // is collected.
            word.clear();
        } else {
            const bool camelBreak = std::islower(static_cast<unsigned char>(previous)) &&
                                    std::isupper(static_cast<unsigned char>(c));
            if (camelBreak && !word.empty()) {
                out.push_back(std::move(word));
                word.clear();
            }
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Keeps the character in its original case; the lower-cased one would hide where a capital
        // begins.
        previous = c;
    }
    // A text that ends in a letter or digit has no separator to push its last word.
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

LabelMeaning Classify(std::string_view label) {
    const std::vector<std::string> words = Words(label);
    LabelMeaning best;
    size_t bestLength = 0;
    for (const Rule& rule : kRules) {
        const std::vector<std::string> ruleWords = Words(rule.words);
        // The strict comparison leaves the earlier rule in place on a tie. "No thanks" first
        // matches "no" with one word, then "no thanks" with two, and ends as Decline; "Back to
        // play" matches "back" and "play" with one word each and stays Deny.
        if (ruleWords.size() > bestLength && ContainsRun(words, ruleWords)) {
            best = {rule.kind, rule.words};
            bestLength = ruleWords.size();
        }
    }
    return best;
}

std::optional<int> WholeNumber(std::string_view label) {
    while (!label.empty() && std::isspace(static_cast<unsigned char>(label.front())))
        label.remove_prefix(1);
    while (!label.empty() && std::isspace(static_cast<unsigned char>(label.back())))
        label.remove_suffix(1);
    int n = 0;
    const char* end = label.data() + label.size();
    const auto [at, ec] = std::from_chars(label.data(), end, n);
    // The whole trimmed label must be the number: " 12 " gives 12, while "3a" stops before the
    // end, "-3" is negative, and a value too large for int comes back as an error. Each of those
    // gives nullopt.
    if (label.empty() || ec != std::errc() || at != end || n < 0) return std::nullopt;
    return n;
}

// Only whole words count, so "UnlockButton" and "Clock" are not taken for locks.
bool NamesALock(std::string_view name) {
    for (const std::string& w : Words(name))
        if (w == "lock" || w == "locked" || w == "padlock") return true;
    return false;
}

}  // namespace app::autoplay
