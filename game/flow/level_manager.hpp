#pragma once
// LevelManager: the authored set-up of one level, on the level's data object
// (GameManager::levels::levelsData). It says how the level opens, which camera is on before the
// OK step, how the player character is posed, where the other characters and the car stand and
// what they do, which objects to switch on and off, how play starts and whether the player is
// dressed. It also carries a small drag-and-drop sequence (a lunch box).
//
// Order of the set-up for a level that opens with the instruction: creation (the other
// characters are placed), activation (the car is placed, and placed again 0.5 s later),
// LevelRequirement (from GameManager), ShowInfoBox, and at the OK step LevelPositions again
// (from GameManager::StartOk).
//
// Lifecycle: a component owned by its level data object; only the running level's object is
// active. The static `instance` is the first LevelManager created (a later one does not replace
// it); it reads empty once that one is destroyed, and the next one created then takes it.
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/static_instance.hpp"

namespace game {

class GameManager;

class LevelManager : public engine::Component {
  public:
    // How the level opens.
    enum class LevelStart { Instruction = 0, cutsceen = 1, ShowChartactor = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(LevelStart, Instruction, cutsceen, ShowChartactor)

    // How play starts at the OK step.
    enum class controlsType { PlayerCont = 0, carCont = 1, chat = 2, button = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(controlsType, PlayerCont, carCont, chat, button)

    // The set-up before the OK step: the camera, and the player's pose.
    struct BeforeOk {
        enum class CameraON { mainCame = 0, carCame = 1, NonCamera = 2 };
        BOOST_DESCRIBE_NESTED_ENUM(CameraON, mainCame, carCame, NonCamera)

        CameraON selecCame = CameraON::mainCame;
        bool anyAnim = false;
        std::string animT;  // a bool parameter of the player's animation controller
        bool sit = false;
        std::string sitAnim;

        BOOST_DESCRIBE_CLASS(BeforeOk, (), (selecCame, anyAnim, animT, sit, sitAnim), (), ())
    };

    // One other character of the level. Here the bool is `animT` and the parameter name is
    // `anyAnim`, the other way round from BeforeOk.
    struct otherModel {
        enum class AIWork { None = 0, AI = 1, Walk = 2 };
        BOOST_DESCRIBE_NESTED_ENUM(AIWork, None, AI, Walk)

        engine::Ref<engine::SceneObject> Model;
        engine::Ref<engine::SceneObject> ModelPos;
        bool animT = false;
        std::string anyAnim;
        bool sit = false;
        std::string sitAnim;
        AIWork MAI = AIWork::None;
        engine::Ref<engine::SceneObject> Destination;
        bool dressChnage = false;
        int dressNum = 0;

        BOOST_DESCRIBE_CLASS(otherModel, (),
                             (Model, ModelPos, animT, anyAnim, sit, sitAnim, MAI, Destination,
                              dressChnage, dressNum),
                             (), ())
    };

    static inline engine::StaticInstance<LevelManager> instance;

    engine::Ref<GameManager> GM;
    bool Model = false;
    bool PlayerActice = false;
    bool Vehical = false;
    bool CarActive = false;
    engine::Ref<engine::SceneObject> LevelCar;
    engine::Ref<engine::SceneObject> CarPosition;
    LevelStart LevelBegin = LevelStart::Instruction;
    engine::Ref<engine::SceneObject> LunchBox_1;
    engine::Ref<engine::SceneObject> LunchBox_2;
    engine::Ref<engine::SceneObject> DragObject;
    bool AfterTask = false;
    float rot_value = 0.0f;
    BeforeOk BO;
    controlsType TypeofControl = controlsType::PlayerCont;
    bool onPic = false;
    engine::Ref<engine::SceneObject> picusp;
    bool changeDress = false;
    int dresNum = 0;
    std::vector<engine::Ref<engine::SceneObject>> EnableObjects;
    std::vector<engine::Ref<engine::SceneObject>> DisableObjects;
    std::vector<otherModel> otherP;

    // The set-up before the OK step (from GameManager, or a cutscene when it ends).
    void LevelRequirement();
    // Poses the player character and places the car.
    void LevelPositions();
    // Places and starts the other characters.
    void otherPlayer();
    void EnAbled();
    void DisAbled();
    // The drag sequence, called from the level's authored events.
    void DragObjects();
    void DoneDrag();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(LevelManager, (),
                         (GM, Model, PlayerActice, Vehical, CarActive, LevelCar, CarPosition,
                          LevelBegin, LunchBox_1, LunchBox_2, DragObject, AfterTask, rot_value, BO,
                          TypeofControl, onPic, picusp, changeDress, dresNum, EnableObjects,
                          DisableObjects, otherP, LevelRequirement, LevelPositions, otherPlayer,
                          EnAbled, DisAbled, DragObjects, DoneDrag),
                         (), ())

  private:
    // GM when it is set, else the game manager of the scene: LevelRequirement runs from the
    // game manager's start, before this component's own start has taken the instance.
    GameManager* Manager() const;
    void PlaceCar();
    engine::Routine PlaceCarAgain();
    engine::Routine DragRoutine();
    engine::Routine DoneDragRoutine();

    engine::Ref<engine::SceneObject> LevelPlayer;
};

}  // namespace game
