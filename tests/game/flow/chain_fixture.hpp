#pragma once
// The scene-chain test world: the shipped content (its assets, templates and every scene of the
// build) registered in a fresh World over the quick deterministic ad network of the ads tests.
// Open() builds a scene as the game does when it starts there: with the long-lived objects of
// content/scenes/shared/LongLived.json beside it when the scene has no ad manager, and waits
// until the ads have loaded. Clicks go through ui::ClickByPath, as a player's taps would.
#include <string>

#include "../ads/ads_fixture.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace chain_test {

class ChainTest : public ads_test::AdsTest {
  protected:
    ChainTest();

    // Builds `scene` (with the long-lived objects) and runs until the ads are ready.
    void Open(const std::string& scene);
    // Taps the element at `path`, waiting up to `seconds` for a player to be able to.
    void Tap(const std::string& path, double seconds = 10.0);
    // Runs until the scene `name` is the active one.
    bool ReachScene(const std::string& name, double seconds = 30.0);

    engine::SceneObject& Obj(const std::string& path);
    bool Shown(const std::string& path);
    std::string TextAt(const std::string& path);
    int Clicks();  // the click sound played so far
};

}  // namespace chain_test
