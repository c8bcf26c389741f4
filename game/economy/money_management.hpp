#pragma once
// MoneyManagement: a self-contained money counter with its own keys, separate from the coin
// wallet. It shows its amount in `totalMoneyText` (digits grouped in threes above 50) and is
// changed through interface buttons bound to SetMoney and ChangeMoney; no game code calls it.
//
// Keys: the amount is read at start-up from "TotalScore". SetMoney stores it there. ChangeMoney
// stores it under the authored `totalMoneyKey` and, so that the next start-up shows the same
// amount, under "TotalScore" as well. The development shortcut (the E key) adds 1000000 to the
// value stored under `totalMoneyKey` without touching the counter.
//
// Lifecycle: a component with authored fields, owned by its scene object.
#include <string>

#include <boost/describe/class.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/text.hpp"

namespace game {

class MoneyManagement : public engine::Component {
  public:
    std::string totalMoneyKey;
    engine::Ref<engine::Text> totalMoneyText;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Asset<engine::AudioClip> buyClip;
    engine::Asset<engine::AudioClip> errorClip;

    void UpdateDisplay();
    int GetMoney() const { return totalMoney; }
    void SetMoney(int value);
    void ChangeMoney(int value);
    // errorClip when id is not 0, else buyClip.
    void PlayAudio(int id);

    // The counter's text for an amount: "###,###,###,###" above 50, the plain number otherwise.
    static std::string FormatMoney(int amount);

    void OnStart() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(MoneyManagement, (),
                         (totalMoneyKey, totalMoneyText, audioSource, buyClip, errorClip,
                          UpdateDisplay, SetMoney, ChangeMoney, PlayAudio),
                         (), ())

  private:
    int totalMoney = 0;
};

}  // namespace game
