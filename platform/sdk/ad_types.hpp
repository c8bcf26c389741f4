#pragma once
// The plain types of the simulated ad network: formats, banner sizes and positions, requests,
// errors, paid values, rewards and the start-up status. Values only; no ownership.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
std::string_view AdFormatName(AdFormat format);

// Where a banner sits on the screen.
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
BOOST_DESCRIBE_ENUM(BannerPosition, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center)

// A banner's size in density-independent points.
struct AdSize {
    enum class Kind { Banner, MediumRectangle, AnchoredAdaptive };
    Kind kind = Kind::Banner;
    int width = 320;
    int height = 50;

    static AdSize Banner() { return {Kind::Banner, 320, 50}; }
    static AdSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
    // The anchored adaptive banner for the current orientation at `width` points: its height is
    // about 15% of the width, between 50 and 90 points.
    static AdSize AnchoredAdaptive(int width);
};

// A fresh ad request. The simulated network needs nothing from it; it stands for the request
// object that every load and banner load is given.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const;
};

// The network's error codes.
namespace ad_error {
inline constexpr int kInternal = 0;
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNetwork = 2;
inline constexpr int kNoFill = 3;
inline constexpr int kAlreadyShown = 10;
inline constexpr int kNotReady = 11;
inline constexpr int kAnotherAdShowing = 12;
inline constexpr int kExpired = 13;
inline constexpr int kShowFailed = 14;
}  // namespace ad_error

// What an impression earned, reported by the paid event.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

struct Reward {
    std::string type = "coins";
    double amount = 1.0;
};

enum class AdapterState { NotReady, Ready };
std::string_view AdapterStateName(AdapterState state);

struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;  // by adapter class name
};

}  // namespace engine
