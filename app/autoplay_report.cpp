/*
 * Turns the results of a run into its log lines and exit code. LevelLine and StuckDetails describe
 * a single level, while SummaryLine and ExitCode judge the whole run. Those two share Tally, which
 * folds the results into one outcome for each planned level, so the printed counts and the exit
 * code cannot disagree. Camera and coin findings are counted over the raw results instead, so a
 * level played twice can count twice there. The functions keep no state and print nothing; the
 * text goes back to the caller.
 */
#include "app/autoplay_report.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace app::autoplay {

namespace {

constexpr const char* kIndent = "  ";

std::string Point(const glm::vec3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

// What became of each level the run set out to play (once each), in the order of the plan: none
// for a level without a result.
std::vector<std::optional<Outcome>> Tally(const std::vector<LevelResult>& results,
                                          const std::vector<LevelId>& planned) {
    // A level planned twice is kept at its first place only, so a plan of 1-1, 1-2, 1-1 gives two
    // entries.
    std::vector<LevelId> levels;
    for (const LevelId& id : planned)
        if (std::find(levels.begin(), levels.end(), id) == levels.end()) levels.push_back(id);
    std::vector<std::optional<Outcome>> out;
    for (const LevelId& id : levels) {
        std::optional<Outcome> outcome;
        for (const LevelResult& r : results) {
            if (!(r.level == id)) continue;
            // Completed sticks, and anything else is replaced by the next result: failed,
            // completed, stuck gives completed, while failed, stuck gives stuck. An empty outcome
            // also differs from Completed, so the first result is always taken. Results of levels
            // outside the plan are never looked up.
            if (outcome != Outcome::Completed) outcome = r.outcome;
        }
        out.push_back(outcome);
    }
    return out;
}

// An empty entry equals no outcome, so levels not played are left out of these counts.
size_t Count(const std::vector<std::optional<Outcome>>& tally, Outcome outcome) {
    return static_cast<size_t>(std::count(tally.begin(), tally.end(), outcome));
}

// What the bot read: the mode and level on the HUD, and the end panel.
std::string Reading(const LevelResult& r) {
    std::string out;
    if (r.shown) {
        out = fmt::format("; the HUD showed \"{}\"", r.shown->text);
        // The HUD is compared with the level the result is filed under, so a run that strayed into
        // another level shows in its line.
        if (r.shown->mode != r.level.mode || r.shown->level != r.level.level)
            out += " (another level)";
    } else {
        out = "; the HUD showed no mode and level";
    }
    if (r.end.verdict != Verdict::None)
        out += fmt::format(", then \"{}\" on {}", r.end.title, r.end.panel);
    return out;
}

// The camera's blocked frames, when the camera followed the player at all.
std::string CameraReading(const LevelResult& r) {
    // No follow frames means there is no share to give, so the line leaves the camera out instead
    // of reporting 0%.
    if (!r.camera.frames) return {};
    std::string out = fmt::format("; the camera was blocked in {:.1f}% of {} follow frames",
                                  r.camera.Percent(), r.camera.frames);
    // CameraOver is true only when a limit is set, which the dereference of cameraLimit relies on.
    if (r.CameraOver()) out += fmt::format(" (above the {:g}% limit)", *r.cameraLimit);
    return out;
}

// Widened before the sign is turned, because the negative of the smallest int does not fit in an
// int. Zero comes out as "+0".
std::string Signed(int amount) {
    return amount < 0 ? fmt::format("-{}", -static_cast<long long>(amount))
                      : fmt::format("+{}", amount);
}

// "; coins 200 → 650 as the screen said: +200 "You have got 200 coins.", +250 ...".
std::string CoinsRead(const CoinCheck& c) {
    // Without an earlier reading there is nothing to compare, so only the present count is given.
    if (!c.from) return fmt::format("; coins {}", c.reading);
    std::string said;
    for (const CoinEntry& e : c.entries)
        said += fmt::format("{}{} \"{}\"", said.empty() ? "" : ", ", Signed(e.amount), e.said);
    if (said.empty()) said = "nothing";
    if (c.Agrees())
        return fmt::format("; coins {} → {} as the screen said: {}", *c.from, c.reading, said);
    // The unexplained part is what remains of the change after the announced sum: from 200 to 500
    // with Said() at 200 leaves +100.
    return fmt::format("; coins {} → {}, but the screen said {} ({}): {} unexplained", *c.from,
                       c.reading, Signed(c.Said()), said, Signed(c.reading - *c.from - c.Said()));
}

size_t Disagreements(const std::vector<LevelResult>& results) {
    return static_cast<size_t>(std::count_if(results.begin(), results.end(), [](const auto& r) {
        return r.coins && !r.coins->Agrees();
    }));
}

// Text after the last newline still counts as a line, and a newline at the very end adds no blank
// one: "a\nb" and "a\nb\n" give the same two lines. Empty input adds nothing.
void Indented(std::string& out, const std::string& lines, const char* indent) {
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        out += fmt::format("{}{}\n", indent, lines.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

std::string LevelLine(const LevelResult& r) {
    const char* what = "completed in";
    switch (r.outcome) {
        case Outcome::Completed:
            break;
        case Outcome::Failed:
            what = "failed after";
            break;
        case Outcome::Stuck:
            what = "stuck after";
            break;
        case Outcome::Skipped:
            what = "skipped after";
            break;
    }
    // Reading, CameraReading and CoinsRead bring their own leading "; " or return nothing, so the
    // parts are joined here without separators.
    return fmt::format("autoplay: mode {} level {}: {} {:.1f} s of game time ({:.0f} ms){}{}\n",
                       r.level.mode, r.level.level, what, r.gameSeconds, r.wallMilliseconds,
                       Reading(r),
                       CameraReading(r) + (r.coins ? CoinsRead(*r.coins) : std::string()));
}

std::string StuckDetails(const ScreenView& view, const std::string& buttons,
                         const std::string& walking, const std::string& waiting) {
    std::string out;
    out += fmt::format("{}in scene \"{}\"; ", kIndent, view.scene);
    if (view.player)
        out += fmt::format("the player {} stood at {}\n", view.player->path,
                           Point(view.player->position));
    else
        out += "no player was shown (no active object tagged \"Player\")\n";
    // A marker can be shown without a player, so the distance is added only when both are known.
    if (const ShownMarker* m = view.NearestMarker()) {
        out += fmt::format("{}nearest marker: {} at {}", kIndent, m->path, Point(m->position));
        if (view.player)
            out +=
                fmt::format(", {:.1f} m away", glm::distance(m->position, view.player->position));
        out += '\n';
    } else {
        out += fmt::format(
            "{}no marker was shown (no active object tagged \"Marker\" with a shown "
            "renderer)\n",
            kIndent);
    }
    // The walker's and the bot's notes are optional, and an empty one leaves no line behind.
    if (!walking.empty()) out += fmt::format("{}{}\n", kIndent, walking);
    if (!waiting.empty()) out += fmt::format("{}the bot waited: {}\n", kIndent, waiting);
    out += fmt::format("{}shown buttons:{}\n", kIndent, buttons.empty() ? " none" : "");
    Indented(out, buttons, "    ");
    // Button labels are in the list above.
    std::string texts;
    for (const ShownText& t : view.texts)
        if (!t.onButton) texts += fmt::format("    {} \"{}\"\n", t.path, t.text);
    // The collected texts already end in a newline, so none follows them in the format.
    out += fmt::format("{}shown texts:{}\n{}", kIndent, texts.empty() ? " none" : "", texts);
    return out;
}

std::string SummaryLine(const std::vector<LevelResult>& results,
                        const std::vector<LevelId>& planned, double gameSeconds,
                        double wallSeconds) {
    const std::vector<std::optional<Outcome>> tally = Tally(results, planned);
    const size_t levels = tally.size();
    std::string line = fmt::format("autoplay: {} of {} level{} completed, {} stuck, {} failed",
                                   Count(tally, Outcome::Completed), levels, levels == 1 ? "" : "s",
                                   Count(tally, Outcome::Stuck), Count(tally, Outcome::Failed));
    if (const size_t skipped = Count(tally, Outcome::Skipped))
        line += fmt::format(", {} skipped", skipped);
    // Counted over results, not levels: two tries of one level above the limit add 2.
    const size_t over = static_cast<size_t>(std::count_if(
        results.begin(), results.end(), [](const LevelResult& r) { return r.CameraOver(); }));
    if (over) line += fmt::format(", {} above the camera limit", over);
    // Looks for the empty entries of the tally, the planned levels for which no result came in.
    if (const size_t notPlayed =
            static_cast<size_t>(std::count(tally.begin(), tally.end(), std::nullopt)))
        line += fmt::format(", {} not played", notPlayed);
    line += fmt::format(" ({:.1f} s of game time, {:.1f} s)", gameSeconds, wallSeconds);
    // Only results with an earlier reading count as checked, as the others had nothing to be
    // compared with. When none was checked and none disagreed, the line says nothing of coins.
    const size_t checked = static_cast<size_t>(std::count_if(
        results.begin(), results.end(), [](const auto& r) { return r.coins && r.coins->from; }));
    if (const size_t wrong = Disagreements(results))
        line += fmt::format(
            "; the coin counter moved by other than the screen said at {} of {} "
            "level{} read",
            wrong, checked, checked == 1 ? "" : "s");
    else if (checked)
        line += fmt::format("; the coin counter moved as the screen said at {} level{} read",
                            checked, checked == 1 ? "" : "s");
    return line + "\n";
}

// A failed try is forgiven once the level is completed, but a try over the camera limit or with
// coins that disagree still gives 1, even if a later try was fine. With an empty plan, 0 equals 0
// and only the camera and the coins decide.
int ExitCode(const std::vector<LevelResult>& results, const std::vector<LevelId>& planned) {
    const std::vector<std::optional<Outcome>> tally = Tally(results, planned);
    const bool cameraOver = std::any_of(results.begin(), results.end(),
                                        [](const LevelResult& r) { return r.CameraOver(); });
    return Count(tally, Outcome::Completed) == tally.size() && !cameraOver &&
                   Disagreements(results) == 0
               ? 0
               : 1;
}

}  // namespace app::autoplay
