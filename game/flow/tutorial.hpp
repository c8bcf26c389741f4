#pragma once
// Tutorial: a level opening of hint cards shown one after another, ending in the level's
// instruction box. Each card is activated with the skip button moved to its place in `skippos`,
// its animation bool "show" goes on 1.5 s later, and 2.1 s after that the OK button appears at its
// place in `btnPos`. OK (chaloOk) hides both buttons, lowers the card (all but the last), and
// 1 s later shows the next card — or, after the last, opens the instruction box
// (GameManager.ShowInfoBox) and switches the tutorial off; the last card stays shown until then.
// Skip (skipTout) goes straight to the instruction box at any card.
//
// The three lists must be equally long: a tutorial without cards opens the instruction box at
// once, and a card without a place in btnPos or skippos leaves that button where it stands; both
// are logged. OK pressed again while the step to the next card is under way is ignored.
//
// Lifecycle: a component on the tutorial's object; its routines stop when the object is switched
// off.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class GameManager;

class Tutorial : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> OkButton;
    engine::Ref<engine::SceneObject> skipBtn;
    std::vector<engine::Ref<engine::SceneObject>> OnObjects;  // the cards, with the bool "show"
    std::vector<engine::Ref<engine::SceneObject>> btnPos;     // OkButton's place per card
    std::vector<engine::Ref<engine::SceneObject>> skippos;    // skipBtn's place per card

    void chaloOk();
    void skipTout();

    int Counter() const { return counter; }

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(Tutorial, (),
                         (OkButton, skipBtn, OnObjects, btnPos, skippos, chaloOk, skipTout), (), ())

  private:
    bool IsLast() const { return counter + 1 >= static_cast<int>(OnObjects.size()); }
    void Finish();
    engine::Routine ShowCard();
    engine::Routine NextCard();

    int counter = 0;
    engine::Ref<GameManager> GM;
    engine::RoutineHandle next_;
};

}  // namespace game
