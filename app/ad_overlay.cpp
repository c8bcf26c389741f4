/*
 * Paints the ads held by the world's AdDisplay into an ImGui draw list and handles clicks while a
 * full-screen one is up. Nothing is kept between calls: both functions look the display up again,
 * and the click test may close the ad through it. Ad positions and clicks have y running up from
 * the bottom, ImGui has it running down from the top, so the drawing flips y with the screen
 * height. Both functions get the close button from AdCloseButton, so they need the same size for
 * the drawn circle and the clickable one to coincide.
 */
#include "app/ad_overlay.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/world.hpp"
#include "platform/sdk/ad_display.hpp"
#include "platform/sdk/ad_network.hpp"

namespace app {

namespace {

// Text of `px` pixels centred on `centre` (ImGui coordinates, y down).
void CentredText(ImDrawList& list, ImFont* font, float px, ImVec2 centre, ImU32 colour,
                 const std::string& text) {
    const ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0.0f, text.c_str());
    list.AddText(font, px, {centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f}, colour,
                 text.c_str());
}

// The small "Ad" badge of a banner or a full-screen ad, its top-left corner at `at`.
float Badge(ImDrawList& list, ImFont* font, float px, ImVec2 at) {
    const ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0.0f, "Ad");
    // The box is the text plus 0.3 px of padding at either side, hence 0.6 in the width. The width
    // is returned so that a banner can keep its label clear of the badge.
    const ImVec2 hi{at.x + extent.x + px * 0.6f, at.y + px * 1.3f};
    list.AddRectFilled(at, hi, IM_COL32(250, 200, 40, 255), px * 0.2f);
    list.AddText(font, px, {at.x + px * 0.3f, at.y + px * 0.15f}, IM_COL32(40, 30, 0, 255), "Ad");
    return hi.x - at.x;
}

// The label is compared exactly, case included; any other label gets the last colour.
ImU32 CardColour(const std::string& label) {
    if (label == "Rewarded video") return IM_COL32(205, 110, 30, 255);
    if (label == "App open") return IM_COL32(30, 140, 130, 255);
    return IM_COL32(70, 70, 180, 255);
}

}  // namespace

void DrawAdOverlays(engine::World& world, glm::ivec2 size, ImDrawList& list) {
    engine::AdDisplay* ads = world.Find<engine::AdDisplay>();
    if (!ads) return;
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);
    ImFont* font = ImGui::GetFont();
    for (const engine::BannerView& b : ads->banners) {
        // The position is the lower-left corner with y up, so the top edge is h minus position
        // minus height. With h = 800, position.y = 0 and a height of 100, the box runs from 700 to
        // 800 in ImGui's coordinates.
        const ImVec2 lo{b.position.x, h - b.position.y - b.size.y};
        const ImVec2 hi{b.position.x + b.size.x, h - b.position.y};
        list.AddRectFilled(lo, hi, IM_COL32(250, 250, 250, 255));
        list.AddRect(lo, hi, IM_COL32(40, 40, 40, 255), 0.0f, 0, 2.0f);
        // Heights above 100 count as 100, and the result stays within 12 to 30: a height of 50
        // gives 16, 30 gives 9.6 and so 12, 200 gives 32 and so 30.
        const float px = std::clamp(std::min(b.size.y, 100.0f) * 0.32f, 12.0f, 30.0f);
        const float badge = Badge(list, font, px * 0.8f, {lo.x + px * 0.4f, lo.y + px * 0.4f});
        // The label in the middle, shrunk to fit between the badge and the far edge.
        const float room = b.size.x - 2.0f * (badge + px * 0.8f);
        // The label is centred, so the room above takes the badge and its margins off both sides,
        // not just the left. A label 200 wide with room for 150 goes from 20 pixels to 15; an
        // empty one measures 0 and is never divided by.
        const ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0.0f, b.label.c_str());
        const float fit = extent.x > room && extent.x > 0 ? px * room / extent.x : px;
        CentredText(list, font, fit, {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f},
                    IM_COL32(40, 40, 40, 255), b.label);
    }
    // Banners are drawn before this point, so a full-screen ad, added later to the same list,
    // paints over them.
    if (!ads->fullScreen) return;
    const engine::FullScreenAdView& ad = *ads->fullScreen;
    // The ad covers the game completely, as a device's does.
    list.AddRectFilled({0, 0}, {w, h}, IM_COL32(18, 20, 30, 255));
    const ImVec2 cardLo{w * 0.2f, h * 0.2f}, cardHi{w * 0.8f, h * 0.7f};
    list.AddRectFilled(cardLo, cardHi, CardColour(ad.label), h * 0.03f);
    Badge(list, font, h * 0.03f, {cardLo.x + h * 0.03f, cardLo.y + h * 0.03f});
    CentredText(list, font, h * 0.08f, {w * 0.5f, h * 0.42f}, IM_COL32(255, 255, 255, 255),
                ad.label);
    const bool test = engine::AdNetwork::IsTestId(ad.unitId);
    CentredText(list, font, h * 0.035f, {w * 0.5f, h * 0.55f}, IM_COL32(255, 255, 255, 200),
                test ? "Test ad - no money changes hands" : "Hearthwick sponsor");
    // A negative time means that the ad has no reward line. Rounding up keeps "0 s" from showing:
    // 4.2 reads as 5, 0.3 as 1, and exactly 0 as earned.
    if (ad.rewardSecondsLeft >= 0.0f) {
        const std::string reward =
            ad.rewardSecondsLeft > 0.0f
                ? fmt::format("Reward in {} s", static_cast<int>(std::ceil(ad.rewardSecondsLeft)))
                : std::string("Reward earned");
        CentredText(list, font, h * 0.045f, {w * 0.5f, h * 0.8f}, IM_COL32(255, 220, 120, 255),
                    reward);
    }
    glm::vec2 centre;
    float half;
    engine::AdCloseButton(glm::vec2(size), centre, half);
    // Only the drawing flips the centre; the click test uses it as it comes.
    const ImVec2 c{centre.x, h - centre.y};
    if (ad.closable) {
        list.AddCircleFilled(c, half, IM_COL32(230, 230, 230, 255));
        list.AddLine({c.x - half * 0.5f, c.y - half * 0.5f}, {c.x + half * 0.5f, c.y + half * 0.5f},
                     IM_COL32(30, 30, 30, 255), 4.0f);
        list.AddLine({c.x + half * 0.5f, c.y - half * 0.5f}, {c.x - half * 0.5f, c.y + half * 0.5f},
                     IM_COL32(30, 30, 30, 255), 4.0f);
    } else {
        const std::string count = fmt::format("{}", static_cast<int>(std::ceil(ad.secondsLeft)));
        list.AddCircle(c, half, IM_COL32(230, 230, 230, 255), 0, 3.0f);
        CentredText(list, font, half, c, IM_COL32(230, 230, 230, 255), count);
    }
}

bool AdOverlayTakesClick(engine::World& world, glm::vec2 screen, glm::ivec2 size) {
    engine::AdDisplay* ads = world.Find<engine::AdDisplay>();
    if (!ads || !ads->fullScreen) return false;
    glm::vec2 centre;
    float half;
    engine::AdCloseButton(glm::vec2(size), centre, half);
    // The hit area is a circle of radius half, its edge included. The click must have y up like
    // the centre, so a raw y-down mouse position has to be flipped by the caller.
    if (glm::length(screen - centre) <= half) ads->Close();
    return true;
}

}  // namespace app
