#pragma once
// The ads test world: a World with the simulated ad network set to a deterministic, quick
// configuration, an AdManager with its consent controller made on request, and counters for the
// two outcomes of a rewarded request.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/ad_manager.hpp"
#include "game/ads/consent_controller.hpp"
#include "game/ads/watch_video.hpp"
#include "platform/core/world.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/analytics.hpp"
#include "support/world_fixture.hpp"

namespace ads_test {

// Loads fill half a second after they are asked for; a shown ad can be closed after 5 s and a
// rewarded video pays at 4 s.
inline engine::AdNetworkSettings TestNetwork() {
    engine::AdNetworkSettings s;
    s.loadLatency = 0.5;
    s.initLatency = 0.25;
    s.watchTime = 5.0;
    s.timeToReward = 4.0;
    return s;
}

class AdsTest : public testing_support::WorldTest {
  protected:
    AdsTest() : mainThread(std::this_thread::get_id()) { Network().Configure(TestNetwork()); }

    engine::AdNetwork& Network() { return world.Get<engine::AdNetwork>(); }
    engine::Analytics& Analytics() { return world.Get<engine::Analytics>(); }

    // An AdManager with its consent controller; `configure` sets fields before its OnCreate.
    game::AdManager& MakeManager(const std::function<void(game::AdManager&)>& configure = {},
                                 const std::string& name = "Ads") {
        engine::SceneObject& o = world.CreateObject(name);
        o.SetActive(false);
        auto* manager = o.AddComponent<game::AdManager>();
        manager->_consentController = o.AddComponent<game::ConsentController>();
        manager->adLoadingPanel = &world.CreateObject(name + "Loading", &o);
        manager->adLoadingPanel->SetActive(false);
        if (configure) configure(*manager);
        o.SetActive(true);
        return *manager;
    }

    // Every full-screen format holds an ad that can show.
    static bool Ready(const game::AdManager& m) {
        for (const auto* held : {&m.interstitialAd, &m.rewardedAd, &m.appOpenAd}) {
            auto ad = held->Get();
            if (!ad || !ad->CanShowAd()) return false;
        }
        return true;
    }

    // A manager that has started and loaded one ad of each format.
    game::AdManager& StartAds(const std::function<void(game::AdManager&)>& configure = {}) {
        game::AdManager& m = MakeManager(configure);
        EXPECT_TRUE(StepUntil([&] { return Ready(m); }, 5.0)) << "the ads never loaded";
        return m;
    }

    void Request(const std::string& placement) {
        game::WatchVideo::WatchRewardedVideo(
            placement,
            [this] {
                ++watched;
                watchedOnMainThread = std::this_thread::get_id() == mainThread;
            },
            [this] { ++notWatched; });
    }

    static bool Same(engine::ObjectTable::Id a, engine::ObjectTable::Id b) {
        return a.slot == b.slot && a.generation == b.generation;
    }
    int Loads(engine::AdFormat format) { return Network().LoadCount(format); }
    int LogCount(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.text.find(fragment) != std::string::npos;
        return n;
    }
    // The placements of the analytics events called `name`, in order.
    std::vector<std::string> Placements(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& e : Analytics().Events())
            if (e.name == name)
                for (const auto& [k, v] : e.params)
                    if (k == "placement") out.push_back(v);
        return out;
    }

    std::thread::id mainThread;
    int watched = 0;
    int notWatched = 0;
    bool watchedOnMainThread = false;
};

}  // namespace ads_test
