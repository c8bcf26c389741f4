#pragma once
// The wardrobe test world: a small "InApp" scene written as JSON (tests change fields before it
// loads) with three dresses (prices 0, 100, 250), two headphones (150, 300) and two watches
// (120, 200), their price labels and ticks, the tabs, the unlock, video and play buttons, the
// popups, a coin wallet, the loading panel, the camera with its three viewpoints and a character
// whose body, headphones and watch draw the shared materials "Dress", "Headphone" and "Watch".
// A small gameplay scene "MainScene" holds a character dressed by Inapp_Impletent in materials of
// its own ("LevelDress", "LevelHeadphone", "LevelWatch"), so what it wears there can only come
// from the store. "LevelSelector" and "MainMenu" are empty scenes to leave to.
// The ad network is the quick deterministic one of the ads tests; the game's ad manager is made
// on request (without one, every video is "not available" at once).
#include <string>

#include <nlohmann/json.hpp>

#include "../ads/ads_fixture.hpp"
#include "game/economy/in_app_purchase.hpp"

namespace wardrobe_test {

using Type = game::InAppPurchase::ItemType;

class WardrobeTest : public ads_test::AdsTest {
  protected:
    WardrobeTest();

    nlohmann::json scene;      // "InApp", as it will load
    nlohmann::json& Fields();  // the InAppPurchase component's fields in `scene`
    nlohmann::json level;      // "MainScene"

    // Loads "InApp" and runs its first frame.
    void Open();
    game::InAppPurchase& Wardrobe();
    // The ad manager, started and with its first ads loaded.
    void StartAdManager();

    engine::SceneObject& Obj(const std::string& path);
    bool Active(const std::string& path);
    bool Clickable(const std::string& path);  // the button there is interactable
    std::string TextAt(const std::string& path);
    // The names of the textures a shared material shows now.
    std::string MainTexture(const std::string& material);
    std::string EmissionTexture(const std::string& material);
    int Coins();
    int Pref(const std::string& key);
    void SetPref(const std::string& key, int value);

  public:
    // The path of item i of a panel ("Dresses", "Headphones" or "Watches"), and a category's panel.
    static std::string Item(const std::string& panel, int i);
    static const char* Panel(Type type);
};

}  // namespace wardrobe_test
