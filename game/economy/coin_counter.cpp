/*
 * Polls the balance each frame and turns a change into a timed count of the displayed number.
 * LateUpdate compares the balance with the current target, restarts the roll when they differ,
 * then advances it. OnStart sets the target first, so the opening balance appears without a roll.
 */
#include "game/economy/coin_counter.hpp"

#include <cmath>
#include <string>

#include "game/economy/score_manager.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/time/time.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/text.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(CoinCounter);

int CoinCounter::Balance() const {
    if (const ScoreManager* wallet = ScoreManager::instance.Get()) return wallet->TotalCoins();
    return GetWorld().Prefs().GetInt(ScoreManager::SAVE_KEY, 0);
}

void CoinCounter::Show(int value) {
    shown_ = value;
    if (auto* text = GetComponent<engine::Text>()) text->SetText(std::to_string(value));
}

void CoinCounter::OnStart() {
    to_ = Balance();
    Show(to_);
}

void CoinCounter::LateUpdate() {
    const int balance = Balance();
    if (balance != to_) {
        // Compared with the number shown, not the old target: while rolling from 100 to 200 and
        // showing 150, a change to 180 still pops.
        if (balance > shown_) Pop();
        from_ = shown_;
        to_ = balance;
        elapsed_ = 0.0f;
        rolling_ = true;
    }
    if (!rolling_) return;
    elapsed_ += GetTime().unscaledDeltaTime;
    const float t = rollTime > 0.0f ? std::min(elapsed_ / rollTime, 1.0f) : 1.0f;
    const float eased = engine::EaseValue(engine::Ease::OutQuad, t);
    const double value = from_ + (static_cast<double>(to_) - from_) * eased;
    Show(t >= 1.0f ? to_ : static_cast<int>(std::lround(value)));
    if (t >= 1.0f) rolling_ = false;
}

void CoinCounter::Pop() {
    auto& tweens = GetWorld().Get<engine::Tweens>();
    engine::SceneObject& counter = Object();
    // A pop still running is stopped and the scale reset, so quick gains do not start from a
    // half-grown counter.
    tweens.Kill(counter);
    counter.GetTransform().SetLocalScale(glm::vec3(1.0f));
    tweens.CreateSequence(&counter)
        .Append(tweens.Scale(counter, popScale, 0.12f).SetEase(engine::Ease::OutQuad))
        .Append(tweens.Scale(counter, 1.0f, 0.2f).SetEase(engine::Ease::InOutQuad))
        .SetRealtime();
}

}  // namespace game
