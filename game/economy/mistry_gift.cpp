/*
 * Runs one pick from a row of boxes: a click shuffles a copy of the rewards, flips the box, shows
 * the dealt pictures and pays out after a delay. OnEnable comes first, since it resets the state
 * and wires the clicks to OnMysteryBoxClicked. From there control passes through tween callbacks
 * to ShowReward and RevealAll, then through a delayed call to Grant, which picks the grant method
 * by type string. isRevealed blocks further picks, and dealt_ holds the order that the callbacks
 * read by box index.
 */
#include "game/economy/mistry_gift.hpp"

#include <algorithm>

#include <glm/vec3.hpp>

#include "game/economy/score_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tweens.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(MistryGift);

namespace {

template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->Object().SetActive(shown);
}

// Overload for references to a scene object itself, such as the game manager's Headphone; the
// template above goes through a component to its object. An unset reference is skipped in both.
void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
    if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

constexpr float kFlip = 0.25f;

}  // namespace

// The shortest list sets the limit, so an index below it is valid in all three: 5 buttons, 4
// pictures and 6 rewards give 4.
int MistryGift::BoxCount() const {
    return static_cast<int>(std::min({mysteryButtons.size(), rewardImages.size(), rewards.size()}));
}

void MistryGift::OnEnable() {
    SetShown(Popup, true);
    SetShown(CompletePopup, false);
    if (engine::Text* t = Popup_txt.Get()) t->SetText("");
    isRevealed = false;
    dealt_.clear();
    const int boxes = BoxCount();
    if (boxes < static_cast<int>(mysteryButtons.size()))
        GetWorld().GetLog().Warning(
            "[MistryGift] {}: {} boxes, {} pictures and {} rewards; only {} boxes can be picked.",
            Object().Path(), mysteryButtons.size(), rewardImages.size(), rewards.size(), boxes);
    const engine::Ref<MistryGift> self(this);
    // Runs over every button, not just the first BoxCount(), so that the surplus ones are switched
    // off too.
    for (int i = 0; i < static_cast<int>(mysteryButtons.size()); ++i) {
        engine::Button* box = mysteryButtons[i].Get();
        if (!box) continue;
        // The panel can be enabled many times; without this each activation would add one more
        // listener to the box.
        box->onClick.RemoveAllListeners();
        // Undoes the angle left by a flip that was cut short.
        box->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
        if (i >= boxes) {
            box->SetInteractable(false);
            continue;
        }
        box->SetInteractable(true);
        box->onClick.AddListener([self, i] {
            if (MistryGift* me = self.Get()) me->OnMysteryBoxClicked(i);
        });
        if (engine::Image* picture = rewardImages[i].Get()) {
            picture->SetSprite(questionMarkSprite);
            picture->Object().SetActive(true);
        }
    }
}

// Shuffles a copy, so the authored order in rewards stays as it is. Step p swaps in an entry from
// position p or later, so positions already filled are not touched again.
void MistryGift::Deal() {
    dealt_ = rewards;
    engine::Random& random = GetWorld().GetRandom();
    const int count = static_cast<int>(dealt_.size());
    for (int p = 0; p < count; ++p)
        std::swap(dealt_[p], dealt_[random.Range(p, count)]);
}

void MistryGift::OnMysteryBoxClicked(int i) {
    if (isRevealed || i < 0 || i >= BoxCount()) return;
    // Set before the flip starts, so a second click during the animation is refused at the top.
    isRevealed = true;
    Deal();
    engine::Button* box = mysteryButtons[i].Get();
    // With no button there is nothing to turn, so the pictures appear at once and the grant is
    // still scheduled.
    if (!box) {
        RevealAll(i);
        return;
    }
    auto& tweens = GetWorld().Get<engine::Tweens>();
    engine::SceneObject& boxObject = box->Object();
    const engine::Ref<MistryGift> self(this);
    // The first 0.25 s turn the box to 90 degrees, edge-on, where the picture can change unseen;
    // the next 0.25 s turn it back. The grant follows 1 s later, about 1.5 s after the click.
    tweens.CreateSequence(&boxObject)
        .Append(tweens.LocalRotate(boxObject, glm::vec3(0, 90, 0), kFlip)
                    .SetEase(engine::Ease::InOutSine))
        .AppendCallback([self, i] {
            if (MistryGift* me = self.Get()) me->ShowReward(i);
        })
        .Append(tweens.LocalRotate(boxObject, glm::vec3(0, 0, 0), kFlip)
                    .SetEase(engine::Ease::InOutSine))
        .AppendCallback([self, i] {
            if (MistryGift* me = self.Get()) me->RevealAll(i);
        });
}

void MistryGift::ShowReward(int box) {
    if (box >= static_cast<int>(dealt_.size())) return;
    if (engine::Image* picture = rewardImages[box].Get()) {
        picture->SetSprite(dealt_[box].rewardSprite);
        picture->Object().SetActive(true);
    }
}

void MistryGift::RevealAll(int picked) {
    for (int i = 0; i < BoxCount(); ++i)
        ShowReward(i);
    // A copy, because the delayed call runs later and must not depend on dealt_, which OnEnable
    // clears.
    const std::string type = dealt_[picked].rewardType;
    GetWorld().GetLog().Info("Player selected: {}", type);
    Invoke("Grant", 1.0f, [this, type] { Grant(type); });
}

// The comparison is exact, including case, so a new type string needs its own branch here.
void MistryGift::Grant(const std::string& type) {
    if (type == "500") {
        AddCoins500();
    } else if (type == "1000") {
        AddCoins1000();
    } else if (type == "HeadPhone") {
        HeadPhone();
    } else if (type == "Glasses") {
        Glasses();
    } else if (type == "Suit") {
        ApplyDressChange();
    } else if (type == "0") {
        Nothing();
    } else {
        GetWorld().GetLog().Warning("[MistryGift] Unknown reward type \"{}\"; nothing granted.",
                                    type);
    }
}

void MistryGift::Complete(const std::string& message, bool closeBoxes) {
    if (closeBoxes) SetShown(Popup, false);
    SetShown(CompletePopup, true);
    if (engine::Text* t = Popup_txt.Get()) t->SetText(message);
}

void MistryGift::AddCoins500() {
    if (ScoreManager::instance) ScoreManager::instance->AddPoints(500);
    Complete("You have got 500 coins.", true);
}

void MistryGift::AddCoins1000() {
    if (ScoreManager::instance) ScoreManager::instance->AddPoints(1000);
    Complete("You have got 1000 coins.", true);
}

void MistryGift::HeadPhone() {
    if (GameManager* gm = GameManager::Instance.Get()) SetShown(gm->Headphone, true);
    Complete("You have got Headphone.", false);
}

void MistryGift::Glasses() {
    if (GameManager* gm = GameManager::Instance.Get()) SetShown(gm->Glasses, true);
    Complete("You have got Glasses.", false);
}

void MistryGift::ApplyDressChange() {
    // Shirt and trim are handled separately: a part changes when both its renderer and its
    // material are set, and only in material slot 0.
    if (engine::ShapeRenderer* r = shirt.Get(); r && ShirtMaterial)
        r->SetSharedMaterial(0, ShirtMaterial);
    if (engine::ShapeRenderer* r = Fark.Get(); r && FarkMaterial)
        r->SetSharedMaterial(0, FarkMaterial);
    Complete("You have got new dress.", false);
}

void MistryGift::Nothing() {
    Complete("Oops! See you next time.", true);
}

}  // namespace game
