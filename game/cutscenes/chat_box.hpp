#pragma once
// ChatBox: the dialogue box of the gameplay scene. Every conversation of every level of every
// mode is authored on this one component, as talks (LevelTalk) of lines (Dialogues), indexed
// ModeDialogue[mode].Levels[level].talk[TalkNumber].chatNum[DialogNumber]. A call that starts a
// conversation (GameManager.StartOk for a `chat` level, a TaskManager point, a TaskMasterPro
// checkpoint) plays the current talk of the running level: each LevelStatements() shows the
// current line, and the box's next button calls it again for the following line; on the talk's
// last line the box shows its close button, and BoxOff() closes the box and carries out that
// line's end effects (walking control back and a turn of the player, the next checkpoint, an
// object switched on, characters sent walking, the level's completion). One second after the
// close the next talk of the level becomes current. The first talk of a level starts at its
// second line (index 1); later talks start at their first.
//
// What a line shows: its text, typed out one character every `typeSeconds` (plain text; nothing
// in it is read as markup), the speaker's portrait (`img`, by the wardrobe index) and name
// (`speaker`, else the name of the speaking character `player`), and the speaker's mouth moves
// (its TalkingMouth) while the box shows the line. With `playanim` the speaking character holds
// its bool `chatanim` for 1 s, and with `othanim` the other character reacts with `otherAnim`.
//
// A talk is closed (box hidden), reading (box shown with the next button, DialogNumber already
// on the next line), ending (box shown with the close button on the last line) or closing (the
// second after the close). Where the plain steps would go wrong, the box does this instead:
//   - a conversation started while the talk is closing is not shown on the old talk's last line
//     again (which would repeat its end effects and skip the next talk): it starts as soon as the
//     next talk is current; a second close in that second does nothing;
//   - a start that finds no line to show (no talk for the level, the level's talks all played,
//     a first talk of a single line, no game manager) is named in a warning and gives walking
//     control back, so the player is not left standing without controls.
//
// Lifecycle: a component on the object of the game manager's Reference (GameManager.RF), owned
// by the gameplay scene. GM is taken from GameManager::Instance before the first frame (or at the
// first call, when that comes first). Its routines (the typing, the speaking animations, the
// second after a close) run on its own object. TalkNumber and DialogNumber last as long as the
// scene; nothing is saved.
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/time/routine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite.hpp"
#include "platform/ui/text.hpp"

namespace game {

class GameManager;
class TalkingMouth;

class ChatBox : public engine::Component {
  public:
    // A character sent walking when the box is closed on a line.
    struct AIPlayer {
        engine::Ref<engine::SceneObject> Model;  // with a NavMeshTest walker

        BOOST_DESCRIBE_CLASS(AIPlayer, (), (Model), (), ())
    };

    // One line of a talk.
    struct Dialogues {
        std::string chat;                                      // the text
        std::vector<engine::Asset<engine::Sprite>> img;        // portraits, by InAppPurchase::ID
        engine::Ref<engine::SceneObject> AfterTalkCheckPoint;  // on when the box closes here
        bool AllowWin = false;                    // last line: closing the box completes the level
        bool playanim = false;                    // the speaking animations
        engine::Ref<engine::SceneObject> player;  // the speaking character
        std::string chatanim;                     // its bool while it speaks
        bool othanim = false;                     // the other character reacts
        engine::Ref<engine::SceneObject> othplayer;
        std::string otherAnim;
        bool controls = false;     // closing here gives walking control
        bool otherobject = false;  // closing here switches objecton on
        engine::Ref<engine::SceneObject> objecton;
        bool Rotate = false;     // with controls: turn the player, restart the orbit camera
        float rot_value = 0.0f;  // the player's heading after that turn, degrees
        std::vector<engine::Ref<engine::SceneObject>> EnableOjects;  // during the reaction
        std::vector<engine::Ref<engine::SceneObject>> DisableOjects;
        std::vector<AIPlayer> AIP;  // sent walking when the box closes here
        std::string speaker;        // the name shown; empty: the name of `player`

        BOOST_DESCRIBE_CLASS(Dialogues, (),
                             (chat, img, AfterTalkCheckPoint, AllowWin, playanim, player, chatanim,
                              othanim, othplayer, otherAnim, controls, otherobject, objecton,
                              Rotate, rot_value, EnableOjects, DisableOjects, AIP, speaker),
                             (), ())
    };

    // One talk: its lines in order.
    struct LevelTalk {
        std::vector<Dialogues> chatNum;

        BOOST_DESCRIBE_CLASS(LevelTalk, (), (chatNum), (), ())
    };

    // The talks of one level, in the order they are played.
    struct LevelNumber {
        std::vector<LevelTalk> talk;

        BOOST_DESCRIBE_CLASS(LevelNumber, (), (talk), (), ())
    };

    // The levels of one mode, by level index.
    struct ModeTalks {
        std::vector<LevelNumber> Levels;

        BOOST_DESCRIBE_CLASS(ModeTalks, (), (Levels), (), ())
    };

    engine::Ref<engine::SceneObject> DialogBox;  // the box panel
    engine::Ref<engine::SceneObject> NextBtn;
    engine::Ref<engine::SceneObject> D_OffBtn;  // the close button
    engine::Ref<engine::Text> Dialogtext;
    engine::Ref<engine::Image> DialogPhoto;
    engine::Ref<GameManager> GM;  // taken before the first frame
    int TalkNumber = 0;
    int DialogNumber = 0;                  // 1 before the first frame
    std::vector<ModeTalks> ModeDialogue;   // by mode
    bool levelUp = false;                  // set once a line allows the win
    engine::Ref<engine::Text> DialogName;  // the speaker's name
    float typeSeconds = 0.03f;             // per character of a line; 0 shows it at once

    // Shows the current line and either makes ready for the next one or ends the talk.
    void LevelStatements();
    // Closes the box on the talk's last line and carries out its end effects.
    void BoxOff();
    // The steps of LevelStatements.
    void WorkingDialogues();
    void dialougwork();
    void DialoguesEnd();
    // Switches every present object of the first list on and of the second off.
    void EnableObjectsDisable(const std::vector<engine::Ref<engine::SceneObject>>& OnObjects,
                              const std::vector<engine::Ref<engine::SceneObject>>& OffObjects);

    // The line LevelStatements would show now, or null (see the header comment).
    const Dialogues* CurrentLine() const;
    // The talk is in the second after its close.
    bool Closing() const { return closing_; }
    // The whole text of the shown line is on the box.
    bool Typed() const { return !typing_; }

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(ChatBox, (),
                         (DialogBox, NextBtn, D_OffBtn, Dialogtext, DialogPhoto, GM, TalkNumber,
                          DialogNumber, ModeDialogue, levelUp, DialogName, typeSeconds,
                          LevelStatements, BoxOff, WorkingDialogues, dialougwork, DialoguesEnd),
                         (), ())

  private:
    void Ready();
    Dialogues* Line();
    // The number of lines of the current talk (0 when there is none).
    size_t LineCount() const;
    // Names what is missing for a start, and gives walking control back.
    void NoLineToShow();
    void ShowLine(const Dialogues& line);
    void SpeakerTalks(const Dialogues* line);
    void AfterTaskrotates(float heading);

    engine::Routine TypeLine(std::string text, int id);
    engine::Routine animFalse();
    engine::Routine enddia();
    engine::Routine chatUp();

    bool ready_ = false;
    bool closing_ = false;
    bool startAfterClose_ = false;
    bool typing_ = false;
    int typingId_ = 0;
    engine::RoutineHandle typingRoutine_{};
    engine::Ref<TalkingMouth> talking_;
};

}  // namespace game
