#pragma once
// TaskManager: a task point of a level. A scene object with a trigger volume (usually with a
// marker as its child) stands where the player has to walk. When the level's player character
// walks into it, the point takes walking control away, puts the player on the point (unless
// `PPPos`), runs its one scripted task (`Mtask`: an animation with objects switched on and off,
// a pick-and-drop, a fade, a camera shot, a dialogue, a task button, a timeline cutscene), then
// performs its end action (`endt`: walking control back, the next button of the level's button
// sequencer, a dialogue, the level's completion, or nothing), activates `NextPoint` and destroys
// itself. A level chains points by `NextPoint`; a button task's end `Control` activates one, and
// a point hands back to the button sequencer (end `btn`) or to the dialogue box (end `chat`).
//
// Each task kind is a routine that reads like its steps; every wait is in game time. Across a
// wait a routine keeps only this point's own fields and Refs, which it checks after the wait.
//
// Where the plain steps would strand the player or lose a step, the point does this instead:
//   - a `cut` task with `movefast` runs the fade task alongside; the end action runs once, when
//     both routines have done all their steps (not when the first one ends, which would cut the
//     other short and lose its steps);
//   - an `otherModel` task whose sub-task has no end action gives walking control back; the
//     point stays and fires again when the player walks in after having walked out;
//   - a point without a task (`Mtask` `none`) that is not where the player leaves the car
//     performs its end action at once, instead of leaving the player without controls;
//   - a reference that a step needs and that the level does not supply is named in the log
//     (point and field) and that step is skipped, so the task still reaches its end action; where
//     the missing one is what the player is handed to (the button sequencer, the dialogue box,
//     the object of an `objectonly` task), walking control comes back instead.
//
// Lifecycle: a component on the task point's object, next to its trigger collider. The point is
// inactive until a previous task activates it (or active from the level's start) and fires once,
// on the first qualifying entry. `GM`, `Ref` and the audio source are taken before the first
// frame (or at the first entry, when that comes first). The routines run on the point's object
// and end with it: destroypoint() destroys it at the end of the frame.
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace engine {
class AudioSource;
class TimelinePlayer;
}  // namespace engine

namespace game {

class GameManager;
class ChatBox;

class TaskManager : public engine::Component {
  public:
    // The task kind, each with its routine.
    enum class Maintask {
        simpletask = 0,       // simpTask
        otherModel = 1,       // taskothermodel
        fade = 2,             // fadertask
        chat = 3,             // chat
        button = 4,           // trigerbtn
        pic = 5,              // Pick
        picdown = 6,          // Pick
        cut = 7,              // cuttime
        objectonly = 8,       // onlyobject
        lastCutscene = 9,     // PrankCutscene
        middleCutscene = 10,  // MiddleCutscene
        none = 11             // no routine
    };
    BOOST_DESCRIBE_NESTED_ENUM(Maintask, simpletask, otherModel, fade, chat, button, pic, picdown,
                               cut, objectonly, lastCutscene, middleCutscene, none)
    // The variant of a task.
    enum class subtask {
        none = 0,
        cCame = 1,
        cCamePP = 2,
        otherWork = 3,
        MoreAnim = 4,
        otherAnim = 5,
        otherAi = 6,
        pic2 = 7
    };
    BOOST_DESCRIBE_NESTED_ENUM(subtask, none, cCame, cCamePP, otherWork, MoreAnim, otherAnim,
                               otherAi, pic2)
    // The end action.
    enum class endtask { control = 0, btn = 1, chat = 2, levelup = 3, none = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(endtask, control, btn, chat, levelup, none)
    // The side of the player that cameMove aims at (crosswise, see cameMove).
    enum class Movements { left = 0, right = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(Movements, left, right)
    // What a pick hold does with stopstartAnim.picAnim.
    enum class picdropAnim { none = 0, pic = 1, drop = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(picdropAnim, none, pic, drop)
    // What AnimsofPicdroponlyPic2 does with stopstartAnim.pic1Anim.
    enum class picdropAnim2 { none = 0, picDouble = 1, drop = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(picdropAnim2, none, picDouble, drop)

    // Another character that takes part in the task.
    struct newModels {
        engine::Ref<engine::SceneObject> Model;
        std::string otherAnim;  // its animation bool
        bool animend =
            false;  // leave the bool set at the end; the value otherAnimtrueorFalse gives

        BOOST_DESCRIBE_CLASS(newModels, (), (Model, otherAnim, animend), (), ())
    };

    // Animation names, camera and player places and the other characters of a task.
    struct animsModelPos {
        std::string playerAnim;                        // player animation bool
        std::string playerAnim2;                       // second player animation bool
        engine::Ref<engine::SceneObject> camepos;      // a camera place
        engine::Ref<engine::SceneObject> otherobject;  // activated by objectonly tasks
        engine::Ref<engine::SceneObject> playerpos;    // a player place
        float time = 0.0f;                             // seconds
        std::vector<newModels> OthMod;

        BOOST_DESCRIBE_CLASS(animsModelPos, (),
                             (playerAnim, playerAnim2, camepos, otherobject, playerpos, time,
                              OthMod),
                             (), ())
    };

    // The items and times of a pick-and-drop.
    struct picdropwork {
        engine::Ref<engine::SceneObject> itempick;  // the item
        engine::Ref<engine::SceneObject> itemDrop;  // its drop place
        engine::Ref<engine::SceneObject> latepic;   // the item of the late pick
        engine::Ref<engine::SceneObject> lateD;     // its place
        float startdelay = 0.0f;                    // seconds before the pick
        float Delay = 0.0f;                         // seconds: length of the pick movement

        BOOST_DESCRIBE_CLASS(picdropwork, (),
                             (itempick, itemDrop, latepic, lateD, startdelay, Delay), (), ())
    };

    // The hold and release animation bools of a pick.
    struct picDropAnims {
        std::string picAnim;
        picdropAnim playPicOrDrop = picdropAnim::none;
        picdropAnim2 playpicDrop2 = picdropAnim2::none;
        std::string pic1Anim;

        BOOST_DESCRIBE_CLASS(picDropAnims, (), (picAnim, playPicOrDrop, playpicDrop2, pic1Anim), (),
                             ())
    };

    // The objects a task switches on and off.
    struct Items {
        std::vector<engine::Ref<engine::SceneObject>> Enable;
        std::vector<engine::Ref<engine::SceneObject>> disbale;
        std::vector<engine::Ref<engine::SceneObject>> lateEnab;
        std::vector<engine::Ref<engine::SceneObject>> latedisable;

        BOOST_DESCRIBE_CLASS(Items, (), (Enable, disbale, lateEnab, latedisable), (), ())
    };

    engine::Ref<GameManager> GM;  // the game manager's instance, taken before the first frame
    bool PPPos = false;           // false: the player is put exactly on the point on entry
    engine::Ref<ChatBox> Ref;     // the scene's dialogue box, found before the first frame
    engine::Ref<engine::SceneObject> NextPoint;  // activated when the point is finished
    bool noPoint = false;                        // do not activate NextPoint
    bool move = false;      // start with a camera move to a side of the player (cut: to camepos)
    bool movefast = false;  // cut: run the fade task alongside and use the second cutscene camera
    bool cCame = false;     // pick without move: glide the camera to stask.camepos first
    Movements moveCame = Movements::left;
    Maintask Mtask = Maintask::simpletask;
    subtask subt = subtask::none;
    endtask endt = endtask::control;
    bool AfterTask = false;  // end control, middle cutscene: turn the player, restart the orbit
    float rot_value = 0.0f;  // the player's heading after that turn, degrees
    float SC_Dealy = 0.0f;   // wait after a pick with sub-task none, seconds
    animsModelPos stask;
    picdropwork picDroptask;
    bool picL = false;  // cleared when the late pick of a pick task is done
    picDropAnims stopstartAnim;
    bool carleave = false;  // the point is where the player leaves the car
    Items item;
    engine::Ref<engine::TimelinePlayer> lastCutsceneDirector;    // lastCutscene
    engine::Ref<engine::TimelinePlayer> middleCutsceneDirector;  // middleCutscene
    engine::Asset<engine::AudioClip> taskStart;                  // the other characters' work
    engine::Asset<engine::AudioClip> pickSound;                  // a pick
    engine::Asset<engine::AudioClip> dropSound;                  // a late drop

    // The steps of the routines.
    void Animtrue();  // stask.playerAnim on the player
    void Animfalse();
    void MoreAnimtrue();  // stask.playerAnim2 on the player
    void MoreAnimfalse();
    void AnimsofPicdroponlyPic();   // picAnim set (pic) or cleared (drop)
    void AnimsofPicdroponlyPic2();  // pic1Anim set (picDouble) or cleared (drop)
    void otherAnimtrue();
    void otherAnimfalse();  // leaves the bools of characters with animend
    void otherAnimtrueorFalse();
    void Enable();   // item.Enable on
    void Disable();  // item.disbale off
    void lateEnable();
    void lateDisable();
    void camePos();           // the orbit camera off, the main camera at stask.camepos
    void newCamePos();        // the scripted camera to stask.camepos
    void cameMove();          // the scripted camera to a side place of the player
    void pickupsof();         // destroys the point's children (its marker), last first
    void destroypoint();      // NextPoint on (unless noPoint), the point destroyed
    void eitherFinshornot();  // the end action, then destroypoint()

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(TaskManager, (),
                         (GM, PPPos, Ref, NextPoint, noPoint, move, movefast, cCame, moveCame,
                          Mtask, subt, endt, AfterTask, rot_value, SC_Dealy, stask, picDroptask,
                          picL, stopstartAnim, carleave, item, lastCutsceneDirector,
                          middleCutsceneDirector, taskStart, pickSound, dropSound, Animtrue,
                          Animfalse, MoreAnimtrue, MoreAnimfalse, AnimsofPicdroponlyPic,
                          AnimsofPicdroponlyPic2, otherAnimtrue, otherAnimfalse,
                          otherAnimtrueorFalse, Enable, Disable, lateEnable, lateDisable, camePos,
                          newCamePos, cameMove, pickupsof, destroypoint, eitherFinshornot),
                         (), ())

  private:
    void FindManagers();
    // GM, or the game manager's instance while GM is not taken yet.
    GameManager* Manager() const;
    // The collider's object is the level's player character: tagged "Player", named as
    // GM.LevelPlayer.
    bool IsLevelPlayer(const engine::SceneObject& object) const;
    // Names a reference the level did not supply, and what happens instead.
    void Missing(std::string_view field, std::string_view instead) const;

    // The task routine of a kind; counted, so that the end action waits for every routine the
    // task runs side by side.
    engine::Routine RoutineOf(Maintask kind);
    void StartTask(engine::Routine task);
    // A task routine has reached its end action: the end action runs once the last one has.
    void TaskEnded();
    // A task routine has ended without an end action: the point stays.
    void TaskEndedWithoutEndAction();
    // The player is handed to nothing: walking control back.
    void ControlsBackInstead(std::string_view field);
    void LeaveCar();

    // "A camera move": with `move`, cameMove() and a wait of 1 s.
    engine::Routine CameraMove();
    // "A pick hold": AnimsofPicdroponlyPic() unless playPicOrDrop is none.
    void PickHold();
    void PickMovement();
    void LatePickMovement();
    void AimScriptedCamera(const engine::Ref<engine::SceneObject>& place, std::string_view field);
    void HoldSecondCutsceneCamera();
    void PutPlayerAt(const engine::Ref<engine::SceneObject>& place, std::string_view field);
    void TurnPlayer();  // AfterTask: heading rot_value, the orbit camera restarted behind it
    void StartWalker(const engine::Ref<engine::SceneObject>& model);
    void SetPlayerBool(const std::string& name, bool value);
    void SetOrbitCamera(bool enabled);
    void PlaySound(const engine::Asset<engine::AudioClip>& clip);
    // Step 2 of the cutscene tasks; the cutscene's length (0 without a director).
    double ShowCutscene(const engine::Ref<engine::TimelinePlayer>& director,
                        std::string_view field);

    // The task routines.
    engine::Routine simpTask();
    engine::Routine taskothermodel();
    engine::Routine fadertask();
    engine::Routine chat();
    engine::Routine trigerbtn();
    engine::Routine Pick();
    engine::Routine cuttime();
    engine::Routine onlyobject();
    engine::Routine PrankCutscene();
    engine::Routine MiddleCutscene();

    engine::Ref<engine::AudioSource> audioSource;  // the game manager's
    bool fired_ = false;                           // the point has taken its entry
    bool rearmOnExit_ = false;                     // fires again once the player has walked out
    int tasksRunning_ = 0;  // task routines that have not reached their end action yet
};

}  // namespace game
