/*
 * Carries a spin from the button to the payout. spinStart starts the wheel's routine and the spin
 * sound; when the run ends, the wheel calls Prize, which writes the message, pays the wallet and
 * schedules congratsOn to switch the panels. Setup happens once, from whichever of OnCreate and
 * spinStart comes first.
 */
#include "game/economy/spining_manager.hpp"

#include "game/economy/score_manager.hpp"
#include "game/flow/player_data.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(SpiningManager);

namespace {
constexpr int kSegments = 8;
}  // namespace

void SpiningManager::OnCreate() {
    SetUp();
}

void SpiningManager::SetUp() {
    // Without this guard a second call would add a second callback, and each run would pay twice.
    if (setUp_) return;
    setUp_ = true;
    wheel.setWheel(&Object());
    // Equal limits leave the random run time no spread, so each run lasts 2 s.
    wheel.setMaxTime(2);
    wheel.setMinTime(2);
    wheel.setSlowingTime(1);
    // The callback holds a Ref instead of this, so it does nothing once the component is gone.
    const engine::Ref<SpiningManager> self(this);
    wheel.AddCallback([self](int n) {
        if (SpiningManager* me = self.Get()) me->Prize(n);
    });
    if (PrizeName.size() != static_cast<size_t>(kSegments))
        GetWorld().GetLog().Warning(
            "[SpiningManager] {}: PrizeName has {} prizes for {} segments; a segment without one "
            "pays nothing.",
            Object().Path(), PrizeName.size(), kSegments);
}

void SpiningManager::spinStart() {
    SetUp();
    // Checked before anything starts, so a hidden wheel makes no spin sound either.
    if (!Object().ActiveInHierarchy()) {
        GetWorld().GetLog().Warning("[SpiningManager] {} is not shown; the wheel cannot turn.",
                                    Object().Path());
        return;
    }
    StartRoutine(wheel.StartNewRun());
    spinSound();
}

std::string SpiningManager::WinMessage(int n, int prize) {
    if (n < 1 || n > kSegments) return {};
    // The endings differ only in punctuation: segment 5 has no full stop after Coins, and 5 and 7
    // end without the exclamation mark.
    const char* suffix = n == 5   ? " Coins\n Keep going."
                         : n == 7 ? " Coins.\n Keep going."
                                  : " Coins.\n Keep going!";
    return "You earned " + std::to_string(prize) + suffix;
}

void SpiningManager::Prize(int n) {
    if (n >= 1 && n <= kSegments && static_cast<size_t>(n) <= PrizeName.size()) {
        // Segments count from 1 and the list from 0, so segment 3 pays PrizeName[2].
        const int prize = PrizeName[n - 1];
        if (engine::Text* t = winText.Get()) t->SetText(WinMessage(n, prize));
        if (ScoreManager::instance) ScoreManager::instance->AddPoints(prize);
    } else {
        GetWorld().GetLog().Warning("[SpiningManager] Segment {} has no prize.", n);
    }
    Invoke("congratsOn", 1.0f, [this] { congratsOn(); });
}

void SpiningManager::congratsOn() {
    spinstop();
    if (engine::SceneObject* panel = SpinerPanel.Get()) panel->SetActive(false);
    if (engine::SceneObject* panel = congrats.Get()) panel->SetActive(true);
}

bool SpiningManager::SoundOn() const {
    // A missing preference reads 1, so sound is on by default.
    return GetWorld().Prefs().GetInt(keys::SoundOnPref, 1) == 1;
}

void SpiningManager::spinSound() {
    engine::AudioSource* source = audioSource.Get();
    if (!SoundOn() || !source) return;
    source->PlayOneShot(spin, 1.0f);
}

void SpiningManager::spinstop() {
    engine::AudioSource* source = audioSource.Get();
    if (!SoundOn() || !source) return;
    // Stop comes first so that it ends the spin sound and not the collect sound started next.
    source->Stop();
    source->PlayOneShot(collect, 1.0f);
}

}  // namespace game
