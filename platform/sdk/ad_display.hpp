#pragma once
// AdDisplay: what the ad network wants on screen right now — banners at their places and sizes,
// and at most one full-screen ad with its countdown and close button. The simulated ad network
// (AdNetwork) writes it; the window draws it over everything and sends a click on the close
// button back through Close(). While a full-screen ad is up nothing under it takes a pointer, in
// the window or headless (PointerEvents, ClickByPath). Headless runs draw nothing and the network
// closes ads itself.
// Lifecycle: a Service of the World (world.Get<engine::AdDisplay>()).
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/service.hpp"

namespace engine {

class World;

struct BannerView {
    std::string label;              // drawn in the banner ("Ad: banner")
    glm::vec2 position{0.0f};       // bottom-left corner, screen pixels (origin bottom-left)
    glm::vec2 size{320.0f, 50.0f};  // pixels
};

struct FullScreenAdView {
    FullScreenAdView() = default;
    FullScreenAdView(std::string label, float secondsLeft, bool closable)
        : label(std::move(label)), secondsLeft(secondsLeft), closable(closable) {}

    std::string label;         // "Interstitial", "Rewarded video", "App open"
    float secondsLeft = 0.0f;  // the countdown; the close button shows at 0
    bool closable = false;
    std::string unitId;               // the ad unit it was loaded for
    float rewardSecondsLeft = -1.0f;  // a rewarded video: seconds to the reward; 0 once earned
};

class AdDisplay : public Service {
  public:
    explicit AdDisplay(World&) {}

    std::vector<BannerView> banners;
    std::optional<FullScreenAdView> fullScreen;
    // Runs when the player closes the full-screen ad.
    std::function<void()> onClose;

    // Why nothing under the display takes a pointer: a full-screen ad is up. None otherwise.
    std::optional<std::string> CoverReason() const {
        if (!fullScreen) return std::nullopt;
        return "a full-screen ad (\"" + fullScreen->label + "\") covers the screen";
    }

    void Close() {
        if (!fullScreen || !fullScreen->closable) return;
        fullScreen.reset();
        if (onClose) onClose();
    }
};

// The close button of a full-screen ad on a screen of `size` pixels: its centre and half size,
// screen pixels with the origin bottom-left.
inline void AdCloseButton(glm::vec2 size, glm::vec2& centre, float& halfSize) {
    halfSize = std::max(24.0f, size.y * 0.04f);
    centre = {size.x - halfSize * 2.0f, size.y - halfSize * 2.0f};
}

}  // namespace engine
