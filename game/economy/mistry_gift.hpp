#pragma once
// MistryGift: the mystery-box panel of a level. A row of face-down boxes each hides one of the
// panel's rewards, dealt in a random order when the player picks a box. The picked box flips
// over and shows its reward, then every box turns face up, and a second later the picked reward
// is granted with its message on the result panel. A mystery-box pickup (LevelReward) opens it
// through the level's GameManager.MystryBox.
//
// Rewards, by `M_Reward.rewardType`: "500" and "1000" coins (through the wallet), "HeadPhone" and
// "Glasses" (the level's GameManager.Headphone and .Glasses are switched on), "Suit" (a new dress:
// `shirt` and `Fark` take their materials) and "0" (nothing). Any other type grants and shows
// nothing. The coin rewards and "0" close the boxes panel; the others leave it under the result.
//
// The lists go together by index: box i shows its picture on rewardImages[i] and gets entry i of
// the deal. Only as many boxes as all three lists cover take part (more rewards than boxes is
// fine: the boxes get the first entries of the deal); a box past the shorter lists stays face
// down and cannot be picked, and the panel says so in the log when it opens.
//
// Each activation starts afresh (every box face down, a new deal at the pick); within one only the
// first pick counts. Nothing is saved.
//
// Lifecycle: a component on the panel; the flip is a tween sequence on the picked box, and the
// grant a delayed call of the panel.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite.hpp"
#include "platform/ui/text.hpp"

namespace game {

// One reward of the mystery boxes.
struct M_Reward {
    std::string rewardType;
    engine::Asset<engine::Sprite> rewardSprite;
};
BOOST_DESCRIBE_STRUCT(M_Reward, (), (rewardType, rewardSprite))

class MistryGift : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Button>> mysteryButtons;
    std::vector<engine::Ref<engine::Image>> rewardImages;
    std::vector<M_Reward> rewards;
    engine::Asset<engine::Sprite> questionMarkSprite;

  private:
    bool isRevealed = false;

  public:
    engine::Ref<engine::Image> Popup;
    engine::Ref<engine::Image> CompletePopup;
    engine::Ref<engine::Text> Popup_txt;
    engine::Asset<engine::Material> ShirtMaterial;
    engine::Asset<engine::Material> FarkMaterial;
    engine::Ref<engine::ShapeRenderer> shirt;
    engine::Ref<engine::ShapeRenderer> Fark;

    // Picks box i.
    void OnMysteryBoxClicked(int i);
    // The grants, by reward type.
    void AddCoins500();
    void AddCoins1000();
    void HeadPhone();
    void Glasses();
    void ApplyDressChange();
    void Nothing();

    bool IsRevealed() const { return isRevealed; }
    // The deal of the current pick (empty before it).
    const std::vector<M_Reward>& Dealt() const { return dealt_; }
    // The boxes that take part: as many as every list covers.
    int BoxCount() const;

    void OnEnable() override;

    BOOST_DESCRIBE_CLASS(MistryGift, (),
                         (mysteryButtons, rewardImages, rewards, questionMarkSprite, Popup,
                          CompletePopup, Popup_txt, ShirtMaterial, FarkMaterial, shirt, Fark,
                          OnMysteryBoxClicked, AddCoins500, AddCoins1000, HeadPhone, Glasses,
                          ApplyDressChange, Nothing),
                         (), ())

  private:
    void Deal();
    void ShowReward(int box);
    void RevealAll(int picked);
    void Grant(const std::string& type);
    void Complete(const std::string& message, bool closeBoxes);

    std::vector<M_Reward> dealt_;
};

}  // namespace game
