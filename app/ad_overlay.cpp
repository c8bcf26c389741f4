#include "app/ad_overlay.hpp"

#include <imgui.h>

#include <cmath>

#include <fmt/format.h>

#include "platform/core/world.hpp"
#include "platform/sdk/ad_display.hpp"

namespace app {

void DrawAdOverlays(engine::World& world, glm::ivec2 size, ImDrawList& list) {
    engine::AdDisplay* ads = world.Find<engine::AdDisplay>();
    if (!ads) return;
    const float h = static_cast<float>(size.y);
    ImFont* font = ImGui::GetFont();
    for (const engine::BannerView& b : ads->banners) {
        const ImVec2 lo{b.position.x, h - b.position.y - b.size.y};
        const ImVec2 hi{b.position.x + b.size.x, h - b.position.y};
        list.AddRectFilled(lo, hi, IM_COL32(250, 250, 250, 255));
        list.AddRect(lo, hi, IM_COL32(40, 40, 40, 255), 0.0f, 0, 2.0f);
        const float px = std::max(12.0f, b.size.y * 0.45f);
        list.AddText(font, px, {lo.x + px * 0.5f, lo.y + (b.size.y - px) * 0.5f},
                     IM_COL32(40, 40, 40, 255), b.label.c_str());
    }
    if (!ads->fullScreen) return;
    const engine::FullScreenAdView& ad = *ads->fullScreen;
    list.AddRectFilled({0, 0}, {static_cast<float>(size.x), h}, IM_COL32(15, 15, 25, 235));
    const float px = h * 0.06f;
    const ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0.0f, ad.label.c_str());
    list.AddText(font, px, {(size.x - extent.x) * 0.5f, h * 0.45f - extent.y},
                 IM_COL32(255, 255, 255, 255), ad.label.c_str());
    glm::vec2 centre;
    float half;
    engine::AdCloseButton(glm::vec2(size), centre, half);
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
        const ImVec2 e = font->CalcTextSizeA(half, FLT_MAX, 0.0f, count.c_str());
        list.AddText(font, half, {c.x - e.x * 0.5f, c.y - e.y * 0.5f}, IM_COL32(230, 230, 230, 255),
                     count.c_str());
    }
}

bool AdOverlayTakesClick(engine::World& world, glm::vec2 screen, glm::ivec2 size) {
    engine::AdDisplay* ads = world.Find<engine::AdDisplay>();
    if (!ads || !ads->fullScreen) return false;
    glm::vec2 centre;
    float half;
    engine::AdCloseButton(glm::vec2(size), centre, half);
    if (glm::length(screen - centre) <= half) ads->Close();
    return true;
}

}  // namespace app
