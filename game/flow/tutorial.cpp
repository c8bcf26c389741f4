/*
 * Drives the hint cards as a chain of routines. OnStart starts ShowCard for the first card, each
 * accepted OK tap starts NextCard, and NextCard either awaits ShowCard for the following card or
 * calls Finish. The index `counter` is shared by these steps and changes only in NextCard, after
 * the buttons are hidden.
 */
#include "game/flow/tutorial.hpp"

#include "game/flow/anim_params.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(Tutorial);

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// An index outside `places`, or an empty place, leaves the object where it is, so a short list
// costs a position but not the card.
void MoveTo(const engine::Ref<engine::SceneObject>& object,
            const std::vector<engine::Ref<engine::SceneObject>>& places, int index) {
    engine::SceneObject* o = object.Get();
    if (!o || index < 0 || index >= static_cast<int>(places.size())) return;
    if (const engine::SceneObject* place = places[index].Get())
        o->GetTransform().SetPosition(place->GetTransform().Position());
}

}  // namespace

void Tutorial::OnStart() {
    GM = GameManager::Instance.Get();
    next_ = {};
    const size_t cards = OnObjects.size();
    if (btnPos.size() < cards || skippos.size() < cards)
        GetWorld().GetLog().Error(
            "[Tutorial] {}: {} cards but {} OK places and {} skip places; the lists must be "
            "equally long.",
            Object().Path(), cards, btnPos.size(), skippos.size());
    if (cards == 0) {
        GetWorld().GetLog().Error("[Tutorial] {} has no cards; opening the instruction box.",
                                  Object().Path());
        Finish();
        return;
    }
    StartRoutine(ShowCard());
}

engine::Routine Tutorial::ShowCard() {
    MoveTo(skipBtn, skippos, counter);
    Show(skipBtn, true);
    // The card is an object of its own: a weak handle, tested after each wait.
    const engine::Ref<engine::SceneObject> card = OnObjects[counter];
    if (card) card->SetActive(true);
    co_await engine::Wait(1.5);
    if (card) SetAnimatorBool(*card, "show", true);
    co_await engine::Wait(2.1);
    MoveTo(OkButton, btnPos, counter);
    Show(OkButton, true);
}

void Tutorial::chaloOk() {
    // `next_` stays running through the awaited ShowCard too, so taps count again only once the
    // next card's OK button is out.
    if (GetWorld().GetScheduler().IsRunning(next_)) return;  // a second tap on the way
    next_ = StartRoutine(NextCard());
}

engine::Routine Tutorial::NextCard() {
    Show(skipBtn, false);
    Show(OkButton, false);
    // With 3 cards, `counter` 2 is the last: its "show" bool is left on and Finish follows the
    // wait.
    const bool last = IsLast();
    if (!last && counter >= 0 && counter < static_cast<int>(OnObjects.size()))
        if (engine::SceneObject* card = OnObjects[counter].Get())
            SetAnimatorBool(*card, "show", false);
    co_await engine::Wait(1.0);
    if (!last) {
        ++counter;
        co_await ShowCard();
    } else {
        Finish();
    }
}

void Tutorial::skipTout() {
    Show(skipBtn, false);
    Show(OkButton, false);
    Finish();
}

void Tutorial::Finish() {
    // Falls back to the current instance when none was there at start or the stored one is gone.
    GameManager* gm = GM ? GM.Get() : GameManager::Instance.Get();
    if (gm) gm->ShowInfoBox();
    Object().SetActive(false);
}

}  // namespace game
