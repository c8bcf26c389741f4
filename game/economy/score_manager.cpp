/*
 * Keeps the coin balance, stores it under SAVE_KEY and animates its changes. AddPoints and
 * Subpoint do not alter the balance directly: StartBurst records the amount in pending_, FlyCoins
 * sends out three coins, and SettleBurst then lands the amount through SetBalance. Spending checks
 * look at pending_ too, so coins promised to one purchase cannot pay for another. AddPointWithOut
 * skips the burst and changes the balance at once.
 */
#include "game/economy/score_manager.hpp"

#include <algorithm>
#include <string>

#include "game/flow/stored_values.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ScoreManager);

void ScoreManager::OnCreate() {
    if (instance && instance != this && !instance->IsDestroying()) {
        GetWorld().Destroy(Object());
    } else {
        instance = this;
    }
    totalCoins_ = GetWorld().Prefs().GetInt(SAVE_KEY, 0);
    Refresh();
}

void ScoreManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Counts pending subtractions but not pending additions: a balance of 1000 with -300 and +500 in
// flight gives 700.
int ScoreManager::SpendableCoins() const {
    int spendable = totalCoins_;
    for (const PendingBurst& b : pending_)
        if (b.delta < 0) spendable = SaturatingAdd(spendable, b.delta);
    return std::max(spendable, 0);
}

void ScoreManager::AddPoints(int amount) {
    if (amount <= 0) return;
    StartBurst(amount, addSpawnPoint.Get(), addTarget);
}

void ScoreManager::Subpoint(int amount) {
    if (amount <= 0) return;
    // Never takes more than is spendable: asking for 500 with 200 available takes 200. TrySpend
    // checks the price first, so there the full price is taken.
    const int taken = std::min(SpendableCoins(), amount);
    PlaySubtractSound();
    StartBurst(-taken, subSpawnPoint.Get(), subTarget);
}

// A price of 0 succeeds without a burst, and a negative one is refused. With 100 coins and -60
// pending, a price of 50 fails because 40 are left.
bool ScoreManager::TrySpend(int price) {
    if (price < 0) return false;
    if (price == 0) return true;
    if (SpendableCoins() < price) return false;
    Subpoint(price);
    return true;
}

// Starts from the stored value, not from totalCoins_. A negative point is let through, and
// SetBalance stops the result at 0.
void ScoreManager::AddPointWithOut(int point) {
    const int stored = GetWorld().Prefs().GetInt(SAVE_KEY, 0);
    SetBalance(AddToStoredCount(GetWorld(), SAVE_KEY, stored, point));
}

void ScoreManager::StartBurst(int delta, engine::RectTransform* spawnPoint,
                              const engine::Ref<engine::RectTransform>& target) {
    // The coins start where the spawn point is now, even if it moves during the burst.
    const glm::vec3 spawn = spawnPoint ? spawnPoint->WorldPosition() : glm::vec3(0.0f);
    const int id = nextBurst_++;
    // Recorded before the routine starts, so SpendableCoins accounts for a subtraction from this
    // moment on.
    pending_.push_back({id, delta});
    // A wallet whose object is switched off (or going) runs no routine, so nothing would ever
    // land this amount: it lands at once, without coins.
    const bool canFly = Object().ActiveInHierarchy() && !IsDestroying();
    if (!canFly || !StartRoutine(FlyCoins(id, spawn, target, delta < 0))) SettleBurst(id);
}

// Lands the amount even when the routine is stopped midway. After a normal finish the id is
// already gone from pending_, and the call does nothing.
ScoreManager::BurstSettler::~BurstSettler() {
    try {
        wallet->SettleBurst(id);
    } catch (...) {
        // A destructor must not throw; the balance was written before anything else could fail.
    }
}

engine::Routine ScoreManager::FlyCoins(int id, glm::vec3 spawn,
                                       engine::Ref<engine::RectTransform> target, bool subtract) {
    BurstSettler settler{this, id};
    (void)subtract;  // a subtracting burst lands with the collect sound too
    // Coins leave at 0, 0.1 and 0.2 s and the amount lands at about 0.3 s, whatever flyDuration
    // is. The last coin is the one that pulses and plays the sound.
    for (int i = 0; i < 3; ++i) {
        SpawnFlyingCoin(spawn, target.Get(), i == 2);
        co_await engine::Wait(0.1);
    }
    SettleBurst(id);
}

void ScoreManager::SettleBurst(int id) {
    // Looked up by id because bursts overlap, and erasing one shifts the positions of the others.
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const PendingBurst& b) { return b.id == id; });
    if (it == pending_.end()) return;
    const int delta = it->delta;
    // Removed before the balance changes, so a second call for the same id cannot land the amount
    // twice.
    pending_.erase(it);
    SetBalance(AddToStoredCount(GetWorld(), SAVE_KEY, totalCoins_, delta));
}

// Every balance change in this class ends here, which keeps the stored value and the counters in
// step; a result of -50 becomes 0.
void ScoreManager::SetBalance(int balance) {
    totalCoins_ = std::max(balance, 0);
    Save();
    Refresh();
}

void ScoreManager::Save() {
    GetWorld().Prefs().SetInt(SAVE_KEY, totalCoins_);
}

void ScoreManager::Refresh() {
    const std::string text = std::to_string(totalCoins_);
    if (coinText) coinText->SetText(text);
    for (auto& counter : totalCoinsTexts)
        if (counter) counter->SetText(text);
}

void ScoreManager::SpawnFlyingCoin(glm::vec3 spawn, engine::RectTransform* target,
                                   bool stayAndScale) {
    engine::RectTransform* prefab = coinFlyPrefab.Get();
    // Without a prefab or target no coin appears, but the burst still lands its amount.
    if (!prefab || !target) return;
    engine::World& world = GetWorld();
    engine::SceneObject& coin = world.Clone(prefab->Object(), target->Object().Parent());
    // A clone is added after its siblings, so it is drawn on top of them.
    coin.GetTransform().SetPosition(spawn);
    coin.SetActive(true);
    const glm::vec3 end = target->WorldPosition();
    auto& tweens = world.Get<engine::Tweens>();
    const engine::Ref<engine::SceneObject> coinRef(&coin);
    // Goes through a reference because the coin may already be gone when the tween ends.
    auto destroyCoin = [coinRef] {
        if (engine::SceneObject* c = coinRef.Get()) c->GetWorld().Destroy(*c);
    };
    engine::Tween move = tweens.Move(coin, end, flyDuration).SetEase(engine::Ease::InOutQuad);
    if (!stayAndScale) {
        move.OnComplete(destroyCoin);
        return;
    }
    const engine::Ref<ScoreManager> self(this);
    // On arrival the last coin plays the sound, grows to 1.3 in 0.2 s, holds for 0.6 s, shrinks
    // back in 0.2 s and is destroyed, 1 s in all.
    tweens.CreateSequence(&coin)
        .Append(move)
        .AppendCallback([self] {
            if (ScoreManager* wallet = self.Get()) wallet->PlayCollectSound();
        })
        .Append(tweens.Scale(coin, 1.3f, 0.2f))
        .AppendInterval(0.6f)
        .Append(tweens.Scale(coin, 1.0f, 0.2f))
        .AppendCallback(destroyCoin);
}

void ScoreManager::PlayCollectSound() {
    engine::AudioSource* source = audioSource.Get();
    if (!source || !coinCollectClip) return;
    // A random pitch within 5 percent either way keeps repeated pickups from sounding identical.
    source->pitch = GetWorld().GetRandom().Range(0.95f, 1.05f);
    source->PlayOneShot(coinCollectClip);
}

void ScoreManager::PlaySubtractSound() {
    engine::AudioSource* source = audioSource.Get();
    if (!source || !coinSubtractClip) return;
    source->PlayOneShot(coinSubtractClip);
}

}  // namespace game
