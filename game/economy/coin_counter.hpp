#pragma once
// CoinCounter: a coin counter that rolls. Its Text shows the balance of the scene's wallet
// (ScoreManager::instance; the stored "TotalCoins" when the scene has none) as a plain integer.
// When the balance changes the number counts on to it over `rollTime` seconds with an ease-out,
// as the wallet's coins land, and the counter pops (up to `popScale` and back) when it counts up.
// A change during a roll rolls on from the number shown to the new balance.
//
// It counts in real time, so it settles behind a pause or failure panel too. Give the wallet no
// `coinText` for the same Text: this component writes it.
//
// Lifecycle: a component on the counter's Text; the pop is a tween on its object.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class CoinCounter : public engine::Component {
  public:
    float rollTime = 0.6f;
    float popScale = 1.15f;

    // The number shown now.
    int Shown() const { return shown_; }
    bool Rolling() const { return rolling_; }

    void OnStart() override;
    void LateUpdate() override;

    BOOST_DESCRIBE_CLASS(CoinCounter, (), (rollTime, popScale), (), ())

  private:
    int Balance() const;
    void Show(int value);
    void Pop();

    int shown_ = 0;
    int from_ = 0;
    int to_ = 0;
    float elapsed_ = 0.0f;
    bool rolling_ = false;
};

}  // namespace game
