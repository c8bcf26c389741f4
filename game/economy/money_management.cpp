/*
 * Keeps a running total in memory and writes it to the text and the preferences on each change.
 * OnStart replaces the total with the stored one, so changes belong after it. Update works on the
 * preferences alone.
 */
#include "game/economy/money_management.hpp"

#include "game/flow/player_data.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/pref_store.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MoneyManagement);

std::string MoneyManagement::FormatMoney(int amount) {
    // Negative amounts leave here too, so the grouping below never meets a minus sign.
    if (amount <= 50) return std::to_string(amount);
    const std::string digits = std::to_string(amount);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 has seven digits,
        // so commas fall before i = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void MoneyManagement::OnStart() {
    audioSource = GetComponent<engine::AudioSource>();
    totalMoney = GetWorld().Prefs().GetInt(keys::TotalScore, 0);
    UpdateDisplay();
}

void MoneyManagement::UpdateDisplay() {
    if (totalMoneyText) totalMoneyText->SetText(FormatMoney(totalMoney));
}

// The value is added, not assigned: with 200 on the counter, 50 gives 250.
void MoneyManagement::SetMoney(int value) {
    totalMoney += value;
    UpdateDisplay();
    GetWorld().Prefs().SetInt(keys::TotalScore, totalMoney);
}

void MoneyManagement::ChangeMoney(int value) {
    totalMoney += value;
    UpdateDisplay();
    auto& prefs = GetWorld().Prefs();
    if (!totalMoneyKey.empty()) prefs.SetInt(totalMoneyKey, totalMoney);
    // Start-up reads "TotalScore": keep it in step, or the change would vanish on the next run.
    prefs.SetInt(keys::TotalScore, totalMoney);
}

void MoneyManagement::PlayAudio(int id) {
    engine::AudioSource* source = audioSource.Get();
    const auto& clip = id != 0 ? errorClip : buyClip;
    if (source && clip) source->PlayOneShot(clip);
}

void MoneyManagement::Update() {
    if (totalMoneyKey.empty()) return;
    if (!GetWorld().GetInput().GetKeyDown(engine::Key::E)) return;
    auto& prefs = GetWorld().Prefs();
    // The next ChangeMoney stores the counter's own total over this sum.
    prefs.SetInt(totalMoneyKey, prefs.GetInt(totalMoneyKey, 0) + 1000000);
}

}  // namespace game
