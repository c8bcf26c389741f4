/*
 * Turns one snapshot of shown texts and buttons into two answers: how a level ended, and which
 * level is in play. Both scans take the texts in view order, skip those on buttons and match their
 * words against fixed lower-case ones. For an ending, a fitting button must also lie under the
 * title's parent path.
 */
#include "app/autoplay_verdict.hpp"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "app/autoplay_labels.hpp"

namespace app::autoplay {

namespace {

using WordList = std::vector<std::string>;

bool StartsWith(const WordList& words, std::initializer_list<const char*> start) {
    if (words.size() < start.size()) return false;
    // This form of std::equal takes no end for the second range, so the size check above keeps it
    // from reading past a short text.
    return std::equal(start.begin(), start.end(), words.begin(),
                      [](const char* a, const std::string& b) { return b == a; });
}

// The words a button of an end panel shows: "Next", "Next mode", "Home" on a success panel,
// "Restart", "Home" on the failure panel (as whole words of its label: "Next level" counts).
bool EndButtonOf(Verdict verdict, const ShownButton& button) {
    if (button.taskButton) return false;
    const WordList words = Words(button.label);
    const auto has = [&](const char* word) {
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    if (has("home")) return true;
    return verdict == Verdict::Won ? has("next") : has("restart");
}

// The path of the object a shown object sits under.
std::string ParentPath(const std::string& path) {
    // "HUD/Title" gives "HUD"; "Title" and "/Title" give an empty string, which ReadEndPanel
    // skips.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// The slash check keeps siblings apart: "Panel/Home" is below "Panel", "Panel2/Home" is not.
bool Below(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() + 1 && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
}

// At most four digits, so std::stoi can neither throw nor overflow: "0012" gives 12, "12345" gives
// nothing.
std::optional<int> Number(const std::string& word) {
    if (word.empty() || word.size() > 4 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(word);
}

}  // namespace

Verdict TitleVerdict(std::string_view title) {
    const WordList words = Words(title);
    if (StartsWith(words, {"level", "failed"})) return Verdict::Lost;
    if (StartsWith(words, {"level", "complete"}) || StartsWith(words, {"level", "completed"}))
        return Verdict::Won;
    return Verdict::None;
}

EndPanel ReadEndPanel(const ScreenView& view) {
    EndPanel found;
    for (const ShownText& t : view.texts) {
        if (t.onButton) continue;
        const Verdict verdict = TitleVerdict(t.text);
        if (verdict == Verdict::None) continue;
        // A loss already found is final, whereas a win is kept against later wins but gives way to
        // a later loss that has its button.
        if (found.verdict == Verdict::Lost) break;
        if (found.verdict == Verdict::Won && verdict == Verdict::Won) continue;
        const std::string panel = ParentPath(t.path);
        if (panel.empty()) continue;
        const bool withButton = std::any_of(
            view.buttons.begin(), view.buttons.end(),
            [&](const ShownButton& b) { return Below(b.path, panel) && EndButtonOf(verdict, b); });
        if (withButton) found = {verdict, panel, t.text};
    }
    return found;
}

std::optional<LevelInPlay> ReadLevelInPlay(const ScreenView& view) {
    for (const ShownText& t : view.texts) {
        if (t.onButton) continue;
        const WordList words = Words(t.text);
        // "Mode 2 · Level 13" becomes mode, 2, level, 13; a fifth word rules the text out.
        if (words.size() != 4 || words[0] != "mode" || words[2] != "level") continue;
        const std::optional<int> mode = Number(words[1]);
        const std::optional<int> level = Number(words[3]);
        if (mode && level) return LevelInPlay{*mode, *level, t.text};
    }
    return std::nullopt;
}

}  // namespace app::autoplay
