/*
 * Turns level results and a screen snapshot into the text of the run's report and into its exit
 * code. LevelLine words one result, StuckDetails builds the indented block that Run prints after a
 * stuck level's line, and SummaryLine and ExitCode tally the same results through Count and
 * compare how many there are with the number planned. Nothing is printed or remembered here: the
 * strings go back to the caller with their newlines already in place.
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

size_t Count(const std::vector<LevelResult>& results, Outcome outcome) {
    return static_cast<size_t>(
        std::count_if(results.begin(), results.end(),
                      [&](const LevelResult& r) { return r.outcome == outcome; }));
}

// Ends the last line with a newline whether or not the block had one, so "a\nb" and "a\nb\n" both
// give two indented lines. An empty block adds nothing.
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
    // Starts with the wording for Completed, so that case has nothing to set.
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
    return fmt::format("autoplay: mode {} level {}: {} {:.1f} s of game time ({:.0f} ms)\n",
                       r.level.mode, r.level.level, what, r.gameSeconds, r.wallMilliseconds);
}

std::string StuckDetails(const ScreenView& view, const std::string& buttons,
                         const std::string& walking, const std::string& waiting) {
    std::string out;
    // No newline yet: either branch of the player check below finishes this line.
    out += fmt::format("{}in scene \"{}\"; ", kIndent, view.scene);
    if (view.player)
        out += fmt::format("the player {} stood at {}\n", view.player->path,
                           Point(view.player->position));
    else
        out += "no player was shown (no active object tagged \"Player\")\n";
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
    // Run fills at most one of these two: the walk when the bot's decision is to walk, the reason
    // when it is to wait. An empty string drops its line.
    if (!walking.empty()) out += fmt::format("{}{}\n", kIndent, walking);
    if (!waiting.empty()) out += fmt::format("{}the bot waited: {}\n", kIndent, waiting);
    out += fmt::format("{}shown buttons:{}\n", kIndent, buttons.empty() ? " none" : "");
    Indented(out, buttons, "    ");
    // Button labels are in the list above.
    std::string texts;
    // Gathered before the heading is written, because the heading says "none" when nothing is left
    // to list.
    for (const ShownText& t : view.texts)
        if (!t.onButton) texts += fmt::format("    {} \"{}\"\n", t.path, t.text);
    out += fmt::format("{}shown texts:{}\n{}", kIndent, texts.empty() ? " none" : "", texts);
    return out;
}

std::string SummaryLine(const std::vector<LevelResult>& results, size_t planned, double gameSeconds,
                        double wallSeconds) {
    std::string line =
        fmt::format("autoplay: {} of {} level{} completed, {} stuck, {} failed",
                    Count(results, Outcome::Completed), planned, planned == 1 ? "" : "s",
                    Count(results, Outcome::Stuck), Count(results, Outcome::Failed));
    if (const size_t skipped = Count(results, Outcome::Skipped))
        line += fmt::format(", {} skipped", skipped);
    // The test also keeps the unsigned subtraction from wrapping. With 9 planned and 7 results it
    // adds ", 2 not played".
    if (results.size() < planned) line += fmt::format(", {} not played", planned - results.size());
    line += fmt::format(" ({:.1f} s of game time, {:.1f} s)\n", gameSeconds, wallSeconds);
    return line;
}

int ExitCode(const std::vector<LevelResult>& results, size_t planned) {
    // Skipped levels do not count against the run: 8 completed and 1 skipped out of 9 planned
    // still give 0, while 8 results out of 9 give 1.
    const bool bad = Count(results, Outcome::Stuck) > 0 || Count(results, Outcome::Failed) > 0;
    return bad || results.size() < planned ? 1 : 0;
}

}  // namespace app::autoplay
