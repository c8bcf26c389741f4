/*
 * Turns the errors held by the ContentWatch into text, either as plain lines or as drawn text on a
 * box. Both ways share the same heading and closing count and read the errors afresh on each call,
 * so nothing is kept between frames. Drawing lays out text from the top down, stops when the next
 * error would pass the height limit, then sizes the box from where the layout ended.
 */
#include "app/error_panel.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include <fmt/format.h>

#include "app/content_watch.hpp"
#include "platform/core/world.hpp"

namespace app {

namespace {

std::string Heading(const ContentWatch& watch) {
    const size_t n = watch.Errors().size();
    return fmt::format(
        "Scene \"{}\" was not reloaded: {} error{} in the saved content. It runs on as it was; "
        "save a fix to reload.",
        watch.ErrorScene(), n, n == 1 ? "" : "s");
}

std::string More(size_t n) {
    return fmt::format("... and {} more error{} (the log has every one)", n, n == 1 ? "" : "s");
}

// "file:place", the start of the error's line.
std::string Where(const engine::content::ContentError& e) {
    std::string out = e.file.empty() ? std::string("<content>") : e.file;
    if (!e.place.empty()) out += ":" + e.place;
    return out;
}

}  // namespace

std::vector<std::string> ErrorPanelLines(const ContentWatch& watch, size_t maxErrors) {
    const auto& errors = watch.Errors();
    if (errors.empty()) return {};
    std::vector<std::string> lines{Heading(watch)};
    const size_t shown = std::min(maxErrors, errors.size());
    for (size_t i = 0; i < shown; ++i)
        lines.push_back(errors[i].ToString());
    // With 1003 errors and a limit of 1000 this adds "... and 3 more errors".
    if (shown < errors.size()) lines.push_back(More(errors.size() - shown));
    return lines;
}

void DrawErrorPanel(engine::World& world, glm::ivec2 size, ImDrawList& list) {
    const ContentWatch* watch = world.Find<ContentWatch>();
    if (!watch || watch->Errors().empty()) return;
    const auto& errors = watch->Errors();
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);
    ImFont* font = ImGui::GetFont();
    // A height of 1000 gives 26 pixel text; 500 would give 13 and is raised to 14.
    const float px = std::clamp(h * 0.026f, 14.0f, 30.0f);
    const float margin = px, pad = px * 0.7f;
    const float left = margin + pad;
    // The floor keeps the wrap width above zero in a very narrow window, since ImGui takes zero as
    // no wrapping.
    const float width = std::max(px * 4.0f, w - 2.0f * left);
    const float bottom = h * 0.7f;  // the panel leaves the lower part of the game in view

    // Laid out first, so the box can be drawn under the text.
    struct Piece {
        std::string text;
        ImU32 colour;
        ImVec2 at;
        float size;
        float wrap;
    };
    std::vector<Piece> pieces;
    float y = margin + pad;
    auto height = [&](const std::string& text, float s, float wrap) {
        return font->CalcTextSizeA(s, FLT_MAX, wrap, text.c_str()).y;
    };
    // Places text at the running y and moves y down by its wrapped height. An indented x narrows
    // the wrap by the same amount, so the right edge stays put.
    auto add = [&](std::string text, ImU32 colour, float x, float s) {
        const float wrap = width - (x - left);
        const float dy = height(text, s, wrap);
        pieces.push_back({std::move(text), colour, {x, y}, s, wrap});
        y += dy;
    };
    add(Heading(*watch), IM_COL32(255, 214, 90, 255), left, px * 1.05f);
    y += px * 0.5f;
    const float small = px * 0.9f;
    size_t shown = 0;
    for (const auto& e : errors) {
        const std::string where = Where(e);
        const std::string full = e.ToString();
        // Drops the place and a two-character separator, so ToString must begin with exactly what
        // Where builds. The min stops substr from throwing on a shorter text.
        const std::string detail = full.substr(std::min(full.size(), where.size() + 2));
        // Room for this error and, after it, the line that counts the rest.
        const float need =
            height(where, small, width) + height(detail, small, width - px) + small * 1.6f;
        // The first error is drawn even when it is too tall, so the panel is never a heading and a
        // count alone.
        if (shown > 0 && y + need > bottom) break;
        add(where, IM_COL32(150, 200, 255, 255), left, small);
        add(detail, IM_COL32(245, 245, 245, 255), left + px, small);
        y += small * 0.35f;
        ++shown;
    }
    if (shown < errors.size())
        add(More(errors.size() - shown), IM_COL32(255, 214, 90, 230), left, small);

    const ImVec2 lo{margin, margin}, hi{w - margin, y + pad};
    // The draw list paints in call order, so the box goes in before the text.
    list.AddRectFilled(lo, hi, IM_COL32(72, 14, 16, 255), px * 0.4f);
    list.AddRect(lo, hi, IM_COL32(230, 70, 70, 255), px * 0.4f, 0, 3.0f);
    for (const Piece& p : pieces)
        list.AddText(font, p.size, p.at, p.colour, p.text.c_str(), nullptr, p.wrap);
}

}  // namespace app
