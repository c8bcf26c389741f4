#pragma once
// ScoreManager: the coin wallet of the scene. It holds the one coin balance, keeps it under
// "TotalCoins", shows it in the scene's coin counters and animates every change with a burst
// of three coin icons flying across the screen; the balance changes 0.3 s after the call, as
// the third coin leaves. Every reward pays into it and every coin price is taken out of it.
//
// Purchases: a caller that takes a price checks and takes it in one step with TrySpend(price).
// A subtraction still in flight is already counted against the balance there (and in
// SpendableCoins and Subpoint), so two quick purchases cannot both pass on coins that only one
// of them can have.
//
// A burst that is stopped before it lands (the scene unloads, the wallet is deactivated) applies
// its amount at once, so no reward or price is lost on a quick scene change; a change asked of a
// wallet whose object is switched off lands at once, without coins, since no burst can run there.
//
// The balance stops at the largest int instead of wrapping round (a damaged balance near it is
// logged once), and never goes below 0.
//
// Lifecycle: one per scene that shows coins, reached as ScoreManager::instance (first wins: a
// second wallet in the scene destroys its own object). The instance reads empty once its wallet
// is destroyed, and a later scene's wallet takes over. The flying coins are clones of coinFlyPrefab
// that destroy themselves when their motion ends.
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <glm/vec3.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/static_instance.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace game {

class ScoreManager : public engine::Component {
  public:
    static inline engine::StaticInstance<ScoreManager> instance;
    static constexpr std::string_view SAVE_KEY = "TotalCoins";

    engine::Ref<engine::Text> coinText;
    std::vector<engine::Ref<engine::Text>> totalCoinsTexts;
    engine::Ref<engine::RectTransform> coinFlyPrefab;
    engine::Ref<engine::RectTransform> addTarget;
    engine::Ref<engine::RectTransform> subTarget;
    engine::Ref<engine::RectTransform> addSpawnPoint;
    engine::Ref<engine::RectTransform> subSpawnPoint;
    float flyDuration = 0.4f;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Asset<engine::AudioClip> coinCollectClip;
    engine::Asset<engine::AudioClip> coinSubtractClip;

    // The balance held in memory.
    int TotalCoins() const { return totalCoins_; }
    // Adds `amount` 0.3 s from now, with a coin burst; amounts of 0 or less are ignored.
    void AddPoints(int amount);
    // Takes `amount` (at most what is left to spend) 0.3 s from now, with a coin burst and the
    // subtract sound; amounts of 0 or less are ignored.
    void Subpoint(int amount);
    // Balance = stored "TotalCoins" + point, at once and without animation.
    void AddPointWithOut(int point);

    // The balance less the subtractions still in flight.
    int SpendableCoins() const;
    // Takes `price` when the spendable balance covers it (true), else does nothing (false). A
    // price of 0 is always affordable and moves no coins; a negative price is refused.
    bool TrySpend(int price);

    void OnCreate() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(ScoreManager, (),
                         (coinText, totalCoinsTexts, coinFlyPrefab, addTarget, subTarget,
                          addSpawnPoint, subSpawnPoint, flyDuration, audioSource, coinCollectClip,
                          coinSubtractClip, AddPoints, Subpoint, AddPointWithOut),
                         (), ())

  private:
    struct PendingBurst {
        int id;
        int delta;  // signed: what the burst changes the balance by
    };
    // Applies a burst's amount when its routine ends, and also when the routine is stopped.
    struct BurstSettler {
        ScoreManager* wallet;
        int id;
        ~BurstSettler();
    };

    engine::Routine FlyCoins(int id, glm::vec3 spawn, engine::Ref<engine::RectTransform> target,
                             bool subtract);
    void StartBurst(int delta, engine::RectTransform* spawnPoint,
                    const engine::Ref<engine::RectTransform>& target);
    void SpawnFlyingCoin(glm::vec3 spawn, engine::RectTransform* target, bool stayAndScale);
    void SettleBurst(int id);
    void SetBalance(int balance);
    void Save();
    void Refresh();
    void PlayCollectSound();
    void PlaySubtractSound();

    int totalCoins_ = 0;
    std::vector<PendingBurst> pending_;
    int nextBurst_ = 1;
};

}  // namespace game
