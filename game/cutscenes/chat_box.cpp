/*
 * Plays authored conversations line by line, with DialogNumber and TalkNumber as the only record
 * of the place reached. LevelStatements shows the current line, then either WorkingDialogues makes
 * the buttons ready and steps to the next line, or DialoguesEnd stays on the last one. BoxOff
 * depends on that stay, since it reads the end effects from the current line. It then starts
 * chatUp, which moves to the next talk after a wait. Speaking animations and typing run as
 * separate routines beside these steps.
 */
#include "game/cutscenes/chat_box.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game/characters/nav_mesh_test.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/cutscenes/talking_mouth.hpp"
#include "game/economy/in_app_purchase.hpp"
#include "game/flow/anim_params.hpp"
#include "game/flow/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/physics/character_controller.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(ChatBox);

namespace {

using engine::SceneObject;

// The level whose sleeping character is woken before it reacts to a line.
constexpr int kLevelWithSleeper = 3;

void SetActive(const engine::Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

void SetBool(const engine::Ref<SceneObject>& character, const std::string& name, bool value) {
    if (SceneObject* c = character.Get()) SetAnimatorBool(*c, name, value);
}

template <class C>
void EnableOn(SceneObject& object) {
    if (C* c = object.GetComponent<C>()) c->SetEnabled(true);
}

// The length in bytes of the UTF-8 character that starts with `lead` (1 for a stray byte), so a
// line is typed one character at a time, not one byte.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return 3;
    // 0xC3, which leads a two-byte character, gives 2. The bytes 0x80 to 0xBF only continue a
    // character and 0xC0 and 0xC1 start no valid one, so they count as 1.
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    return 1;
}

template <class T>
bool Within(int index, const std::vector<T>& list) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

// --- the current line ---------------------------------------------------------------------------

void ChatBox::OnStart() {
    Ready();
}

// Sets the starting place once. Without the guard, OnStart coming after an early LevelStatements
// would set DialogNumber back to 1 and repeat a line.
void ChatBox::Ready() {
    if (ready_) return;
    ready_ = true;
    DialogNumber = 1;
    TalkNumber = 0;
    if (GameManager::Instance) GM = &*GameManager::Instance;
}

// Checks each index before using it, from mode down to line, and gives null at the first that is
// missing. The result follows the numbers at the time of the call, so it must be fetched before
// DialogNumber moves on. The pointer leads into ModeDialogue and holds only while those lists are
// unchanged.
ChatBox::Dialogues* ChatBox::Line() {
    const GameManager* gm = GM.Get();
    if (!gm || !Within(gm->CurrentModeID, ModeDialogue)) return nullptr;
    ModeTalks& mode = ModeDialogue[gm->CurrentModeID];
    if (!Within(gm->CurrentLevelID, mode.Levels)) return nullptr;
    LevelNumber& level = mode.Levels[gm->CurrentLevelID];
    if (!Within(TalkNumber, level.talk)) return nullptr;
    LevelTalk& talk = level.talk[TalkNumber];
    if (!Within(DialogNumber, talk.chatNum)) return nullptr;
    return &talk.chatNum[DialogNumber];
}

// The cast is allowed because Line changes nothing; it only hands out a non-const pointer.
const ChatBox::Dialogues* ChatBox::CurrentLine() const {
    return const_cast<ChatBox*>(this)->Line();
}

size_t ChatBox::LineCount() const {
    const GameManager* gm = GM.Get();
    if (!gm || !Within(gm->CurrentModeID, ModeDialogue)) return 0;
    const ModeTalks& mode = ModeDialogue[gm->CurrentModeID];
    if (!Within(gm->CurrentLevelID, mode.Levels)) return 0;
    const LevelNumber& level = mode.Levels[gm->CurrentLevelID];
    if (!Within(TalkNumber, level.talk)) return 0;
    return level.talk[TalkNumber].chatNum.size();
}

// Repeats the checks of Line in the same order, so the warning names the outermost thing missing.
// Without a manager there is nobody to give the controls back, and the warning is all that
// happens.
void ChatBox::NoLineToShow() {
    auto& log = GetWorld().GetLog();
    GameManager* gm = GM.Get();
    if (!gm) {
        log.Warning("[ChatBox] {}: there is no game manager; no dialogue is shown.",
                    Object().Path());
        return;
    }
    const int m = gm->CurrentModeID;
    const int l = gm->CurrentLevelID;
    std::string what;
    if (!Within(m, ModeDialogue))
        what = fmt::format("ModeDialogue has no mode {}", m);
    else if (!Within(l, ModeDialogue[m].Levels))
        what = fmt::format("ModeDialogue[{}].Levels has no level {}", m, l);
    else if (!Within(TalkNumber, ModeDialogue[m].Levels[l].talk))
        what = fmt::format("mode {} level {} has no talk {} (its talks are all played)", m, l,
                           TalkNumber);
    else if (TalkNumber == 0 && DialogNumber == 1)
        what = fmt::format(
            "mode {} level {} talk 0 has no line 1 (the first talk of a level starts at its "
            "second line)",
            m, l);
    else
        what =
            fmt::format("mode {} level {} talk {} has no line {}", m, l, TalkNumber, DialogNumber);
    log.Warning("[ChatBox] {}: {}; walking control comes back instead.", Object().Path(), what);
    gm->CharacterControls();
}

// --- showing a line -----------------------------------------------------------------------------

void ChatBox::LevelStatements() {
    Ready();
    if (closing_) {
        // The talk closed less than a second ago and its last line is still current: showing it
        // again would repeat its end effects. The next talk starts as soon as it is current.
        startAfterClose_ = true;
        return;
    }
    const Dialogues* line = Line();
    if (!line) {
        NoLineToShow();
        return;
    }
    ShowLine(*line);
    // The last index is the count less one: with 3 lines, indices 0 and 1 go on to a next line and
    // index 2 ends the talk. The count is at least 1 here because a line was found.
    if (DialogNumber < static_cast<int>(LineCount()) - 1)
        WorkingDialogues();
    else
        DialoguesEnd();
}

void ChatBox::ShowLine(const Dialogues& line) {
    // The earlier line's typing must stop first, or its next step would write old text over the
    // new line.
    StopRoutine(typingRoutine_);
    typingRoutine_ = {};
    typing_ = false;
    if (engine::Text* text = Dialogtext.Get()) {
        if (typeSeconds > 0.0f && !line.chat.empty()) {
            text->SetText("");
            // Set before the routine starts, because a line of one character finishes typing
            // without any wait.
            typing_ = true;
            typingRoutine_ = StartRoutine(TypeLine(line.chat, ++typingId_));
        } else {
            text->SetText(line.chat);
        }
    }
    // An index with no portrait in this line leaves the picture already on the box.
    const int portrait = InAppPurchase::ID;
    if (engine::Image* photo = DialogPhoto.Get(); photo && Within(portrait, line.img))
        photo->SetSprite(line.img[portrait]);
    if (engine::Text* name = DialogName.Get()) {
        const SceneObject* speaker = line.player.Get();
        name->SetText(!line.speaker.empty() ? line.speaker
                      : speaker             ? speaker->Name()
                                            : std::string());
    }
    SpeakerTalks(&line);
}

// Takes the text by value so the routine keeps its own copy across the waits. Every step shows a
// longer prefix that ends on a character boundary: a one-byte character followed by a two-byte one
// shows 1 byte, waits, then shows 3.
engine::Routine ChatBox::TypeLine(std::string text, int id) {
    for (size_t i = 0; i < text.size();) {
        // The cap keeps a character cut off at the end of the text from pushing the index past it.
        i += std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        if (engine::Text* shown = Dialogtext.Get()) shown->SetText(text.substr(0, i));
        if (i < text.size()) co_await engine::Wait(typeSeconds);
    }
    // Only the newest typing may report itself finished; an older id leaves the flag to its
    // successor.
    if (id == typingId_) typing_ = false;
}

// Keeps at most one mouth moving through this box: the previous one is stopped unless the same
// mouth speaks again. A null line, as BoxOff passes, or a speaker without a mouth leaves none
// talking.
void ChatBox::SpeakerTalks(const Dialogues* line) {
    TalkingMouth* next = nullptr;
    if (SceneObject* speaker = line ? line->player.Get() : nullptr) {
        next = speaker->GetComponent<TalkingMouth>();
        if (!next) next = speaker->GetComponentInChildren<TalkingMouth>(true);
    }
    TalkingMouth* previous = talking_.Get();
    if (previous && previous != next) previous->Talk(false);
    talking_ = next;
    if (next) next->Talk(true);
}

void ChatBox::WorkingDialogues() {
    const Dialogues* line = Line();
    if (!line) return;
    // Both buttons stay hidden until dialougwork, so the player cannot press on while the speaking
    // animation runs.
    SetActive(NextBtn, false);
    SetActive(D_OffBtn, false);
    if (line->playanim)
        StartRoutine(animFalse());
    else
        dialougwork();
}

// Delays dialougwork until the animations have had their time: 1 s for the speaker, or 1.8 s when
// the other character reacts too. DialogNumber still names the shown line until then.
engine::Routine ChatBox::animFalse() {
    // The line is a record of this box's own list, which does not change while the scene runs;
    // the characters are Refs, checked after each wait.
    const Dialogues* line = Line();
    if (!line) co_return;
    SetBool(line->player, line->chatanim, true);
    SetActive(DialogBox, true);
    co_await engine::Wait(1.0);
    SetBool(line->player, line->chatanim, false);
    if (line->othanim && line->othplayer) {
        const GameManager* gm = GM.Get();
        // Both sleep bools are cleared before the reaction is set.
        if (gm && gm->CurrentLevelID == kLevelWithSleeper) {
            SetBool(line->othplayer, "sleep", false);
            SetBool(line->othplayer, "Sleep_2", false);
        }
        EnableObjectsDisable(line->EnableOjects, line->DisableOjects);
        SetBool(line->othplayer, line->otherAnim, true);
        co_await engine::Wait(0.8);
    }
    dialougwork();
}

void ChatBox::dialougwork() {
    if (GameManager* gm = GM.Get()) gm->CharacterControlsOff();
    SetActive(DialogBox, true);
    SetActive(NextBtn, true);
    SetActive(D_OffBtn, false);
    // From here on Line gives the next line, not the one on the box. LevelStatements comes this
    // way only before the last line, so the new index still names one.
    DialogNumber += 1;
}

// Leaves DialogNumber where it is, because BoxOff reads the end effects from this same line. A
// line that allows the win sets levelUp already here, before the box is closed.
void ChatBox::DialoguesEnd() {
    const Dialogues* line = Line();
    if (!line) return;
    SetActive(DialogBox, true);
    SetActive(NextBtn, false);
    SetActive(D_OffBtn, true);
    if (line->playanim) StartRoutine(enddia());
    if (line->AllowWin) levelUp = true;
}

engine::Routine ChatBox::enddia() {
    const Dialogues* line = Line();
    if (!line) co_return;
    SetBool(line->player, line->chatanim, true);
    SetActive(DialogBox, true);
    co_await engine::Wait(1.0);
    SetBool(line->player, line->chatanim, false);
    // BoxOff sets the same bool, so a box closed during the wait above does not miss the reaction.
    if (line->othanim) SetBool(line->othplayer, line->otherAnim, true);
}

// --- closing ------------------------------------------------------------------------------------

void ChatBox::BoxOff() {
    Ready();
    if (closing_) return;  // closed already: the end effects ran once
    const Dialogues* line = Line();
    if (!line) return;
    if (line->othanim) SetBool(line->othplayer, line->otherAnim, true);
    // Must come before the controls test below, which gives no control back once the level is won.
    if (line->AllowWin) levelUp = true;
    GameManager* gm = GM.Get();
    // A close that completes the level leaves the controls off: the completion has taken them.
    if (line->controls && gm && !levelUp) {
        gm->CharacterControls();
        if (line->Rotate) AfterTaskrotates(line->rot_value);
    }
    SetActive(line->AfterTalkCheckPoint, true);
    if (line->otherobject) SetActive(line->objecton, true);
    SetActive(DialogBox, false);
    // Stopping the routine skips its own last step, so the typing flag is cleared by hand.
    StopRoutine(typingRoutine_);
    typingRoutine_ = {};
    typing_ = false;
    SpeakerTalks(nullptr);
    if (levelUp && gm) gm->LevelComplete();
    closing_ = true;
    StartRoutine(chatUp());
    // The line is still that of the closed talk, because chatUp moves the numbers only after its
    // wait.
    for (const AIPlayer& ai : line->AIP) {
        SceneObject* model = ai.Model.Get();
        if (!model) continue;
        SetAnimatorBool(*model, "walk", true);
        EnableOn<NavMeshTest>(*model);
        EnableOn<engine::CharacterController>(*model);
        EnableOn<engine::NavMeshAgent>(*model);
    }
}

engine::Routine ChatBox::chatUp() {
    co_await engine::Wait(1.0);
    // Later talks begin at index 0, unlike the first, which Ready starts at 1.
    DialogNumber = 0;
    TalkNumber += 1;
    // Cleared before the waiting start is carried out; otherwise LevelStatements would see a
    // closing talk and only put the start off again.
    closing_ = false;
    if (startAfterClose_) {
        startAfterClose_ = false;
        LevelStatements();
    }
}

// Replaces the player's whole rotation, so pitch and roll become 0 and only the heading remains. A
// missing player or orbit camera skips just its own part.
void ChatBox::AfterTaskrotates(float heading) {
    GameManager* gm = GM.Get();
    if (!gm) return;
    if (SceneObject* player = gm->LevelPlayer.Get())
        player->GetTransform().SetRotation(engine::EulerToQuat({0.0f, heading, 0.0f}));
    SceneObject* camera = gm->MainCamera.Get();
    if (RPGCamera* orbit = camera ? camera->GetComponent<RPGCamera>() : nullptr) {
        orbit->SetEnabled(true);
        orbit->StartRotating();
    }
}

// The off list is handled second, so an object named in both lists ends up off.
void ChatBox::EnableObjectsDisable(const std::vector<engine::Ref<SceneObject>>& OnObjects,
                                   const std::vector<engine::Ref<SceneObject>>& OffObjects) {
    for (const auto& o : OnObjects)
        SetActive(o, true);
    for (const auto& o : OffObjects)
        SetActive(o, false);
}

}  // namespace game
