// The shipped house as level designers use it, loaded through the house tour: every named place
// of the content guide stands on the navigation mesh and can be walked to from the living room;
// the family's animation controllers move the limbs and always settle in a pose, whatever mix of
// the levels' bools is set; and the window draws the rooms and the family (pictures kept with
// HW_SCREENSHOT_DIR).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/desktop.hpp"
#include "app/game_app.hpp"
#include "platform/anim/animation_controller.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/nav/navigation.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/pointer_picking.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/shape_renderer.hpp"
#include "support/content_window.hpp"
#include "support/world_fixture.hpp"

namespace {

const std::filesystem::path kSource = HW_SOURCE_DIR;

// The paths of the places the content guide lists: every `/.../Places/Name` in backticks.
std::vector<std::string> GuidePlaces() {
    std::ifstream in(kSource / "docs/content_art.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string guide = text.str();
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (size_t open = guide.find('`'); open != std::string::npos;) {
        const size_t close = guide.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string span = guide.substr(open + 1, close - open - 1);
        const size_t places = span.rfind("/Places/");
        if (!span.empty() && span[0] == '/' && places != std::string::npos &&
            span.find('/', places + 8) == std::string::npos && seen.insert(span).second)
            out.push_back(span);
        open = guide.find('`', close + 1);
    }
    return out;
}

// The rows of the guide's place tables: "| `/House/Kitchen/Places/Stove` | in front of the stove |
// -10.7, 0.05, 4.4 | 270 (west) |", by path.
struct GuidePose {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};
std::map<std::string, GuidePose> GuidePoses() {
    std::ifstream in(kSource / "docs/content_art.md");
    std::map<std::string, GuidePose> out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| `/", 0) != 0 || line.find("/Places/") == std::string::npos) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell);
        if (cells.size() < 4) continue;
        GuidePose pose;
        char comma = 0;
        std::stringstream(cells[2]) >> pose.position.x >> comma >> pose.position.y >> comma >>
            pose.position.z;
        std::stringstream(cells[3]) >> pose.yaw;
        const size_t open = cells[0].find('`'), close = cells[0].rfind('`');
        out[cells[0].substr(open + 1, close - open - 1)] = pose;
    }
    return out;
}

void CollectPlaces(const engine::SceneObject& o, std::vector<const engine::SceneObject*>& out) {
    for (const auto& child : o.Children()) {
        if (o.Name() == "Places") out.push_back(child.get());
        CollectPlaces(*child, out);
    }
}

class HouseTour : public testing_support::WorldTest {
  protected:
    HouseTour() {
        EXPECT_TRUE(engine::content::RegisterContentScenes(world, kSource / "content").empty());
        EXPECT_TRUE(world.Scenes().LoadSceneNow("HouseTour"));
        Step();
    }
    engine::Navigation& nav = world.Get<engine::Navigation>();
};

TEST_F(HouseTour, EveryPlaceOfTheGuideIsOnTheMeshAndReachableFromTheLivingRoom) {
    const std::vector<std::string> guide = GuidePlaces();
    ASSERT_FALSE(guide.empty()) << "docs/content_art.md lists no places";
    // The mesh is built by the navigation's workers once something asks for it.
    nav.MarkDirty();
    ASSERT_TRUE(StepUntil([&] { return !nav.IsBuilding(); }));
    ASSERT_TRUE(nav.HasMesh());
    engine::SceneObject* home = world.FindByPath("/House/LivingRoom/Places/Center");
    ASSERT_NE(home, nullptr);
    const glm::vec3 from = home->GetTransform().Position();
    // Every place is checked, so one run names all that are wrong.
    for (const std::string& path : guide) {
        SCOPED_TRACE(path);
        engine::SceneObject* place = world.FindByPath(path);
        if (!place) {
            ADD_FAILURE() << "the guide names a place the scene does not have";
            continue;
        }
        const glm::vec3 at = place->GetTransform().Position();
        glm::vec3 onMesh;
        EXPECT_TRUE(nav.SamplePosition(at, 0.3f, onMesh)) << "no floor to stand on within 0.3 m";
        const std::vector<glm::vec3> way = nav.FindPath(from, at);
        if (way.empty()) {
            ADD_FAILURE() << "no way there from the living room";
            continue;
        }
        const glm::vec3 end = way.back();
        EXPECT_LT(glm::length(glm::vec2(end.x - at.x, end.z - at.z)), 0.3f)
            << "the way ends short of the place";
    }
}

// The guide gives each place's position and facing, as house_tables.py wrote them from the scene
// files: they must still be where the scene puts them.
TEST_F(HouseTour, EveryPlaceOfTheGuideStandsWhereTheGuideSays) {
    const std::map<std::string, GuidePose> poses = GuidePoses();
    EXPECT_EQ(poses.size(), GuidePlaces().size()) << "every place is listed with its pose";
    for (const auto& [path, pose] : poses) {
        SCOPED_TRACE(path);
        engine::SceneObject* place = world.FindByPath(path);
        if (!place) {
            ADD_FAILURE() << "the guide names a place the scene does not have";
            continue;
        }
        EXPECT_LT(glm::distance(place->GetTransform().Position(), pose.position), 0.01f)
            << "the guide says " << pose.position.x << ", " << pose.position.y << ", "
            << pose.position.z << "; run tools/house_tables.py";
        const float yaw = place->GetTransform().EulerAngles().y;
        EXPECT_LT(std::abs(std::remainder(yaw - pose.yaw, 360.0f)), 0.5f)
            << "the guide says " << pose.yaw << ", the scene " << yaw;
    }
}

TEST_F(HouseTour, TheGuideListsEveryPlaceOfTheScene) {
    const std::vector<std::string> guide = GuidePlaces();
    const std::set<std::string> listed(guide.begin(), guide.end());
    std::vector<const engine::SceneObject*> places;
    for (const auto& root : world.Roots())
        CollectPlaces(*root, places);
    ASSERT_FALSE(places.empty());
    for (const engine::SceneObject* p : places)
        EXPECT_TRUE(listed.count(p->Path())) << p->Path() << " is missing from docs/content_art.md";
}

// The orbit camera pulls itself in front of what is tagged "Wall" only: everything solid in the
// house and the neighbourhood that stands still is (walls, door leaves, cupboards, shelves,
// wardrobes, the shop's shelves), and so is the car, through a shell of its own since its tag is
// the driving controls'.
TEST_F(HouseTour, EverythingSolidTheCameraCouldPassBehindIsTaggedWall) {
    int solids = 0;
    for (const char* root : {"/House", "/Ground", "/Garden", "/Street", "/Shop", "/Neighbours"}) {
        engine::SceneObject* top = world.FindByPath(root);
        ASSERT_NE(top, nullptr) << root;
        for (auto* c : top->GetComponentsInChildren<engine::Collider>(true)) {
            // Things that move on their own (the basketball) keep the tags their games read.
            if (c->isTrigger || c->Object().GetComponentInParent<engine::RigidBody>()) continue;
            ++solids;
            EXPECT_TRUE(c->Object().CompareTag("Wall")) << c->Object().Path() << " is not a wall";
        }
    }
    EXPECT_GT(solids, 100);
    for (const char* door : {"/House/Doors/FrontDoor/Panel", "/House/Doors/BackDoor/Panel"}) {
        engine::SceneObject* panel = world.FindByPath(door);
        ASSERT_NE(panel, nullptr) << door;
        EXPECT_TRUE(panel->GetComponent<engine::BoxCollider>() && panel->CompareTag("Wall"))
            << door << ": a door is solid to the camera";
    }
    engine::SceneObject* car = world.FindByPath("/Family/Car");
    ASSERT_NE(car, nullptr);
    bool shell = false;
    for (auto* c : car->GetComponentsInChildren<engine::Collider>(true))
        shell = shell || (!c->isTrigger && c->Object().CompareTag("Wall"));
    EXPECT_TRUE(shell) << "the car has no collider tagged \"Wall\"";
}

// The task-point marker is a template that shows: a clone is active, tagged "Marker" (what the
// autoplay bot walks to) and drawn.
TEST_F(HouseTour, TheTaskMarkerTemplateClonesIntoAShownMarker) {
    engine::SceneObject& point = world.CreateObject("Point");
    engine::SceneObject* marker =
        world.Get<engine::content::Templates>().Instantiate("TaskMarker", &point);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveInHierarchy());
    EXPECT_EQ(marker->Tag(), "Marker");
    EXPECT_FALSE(marker->GetComponentsInChildren<engine::ShapeRenderer>().empty());
}

// The bools and triggers that the levels set on a family member's animation controller.
const std::vector<std::string> kBools = {
    "walk",     "run",      "idle",      "tray",   "sit",       "take",    "take1",   "Fry",
    "clean",    "FSit",     "wash1",     "sleep",  "Sleep_2",   "GetUp",   "Narvous", "PanicLook",
    "SeeRight", "AngryNew", "useMobile", "HeadNo", "sitCrying", "IceCream"};
const std::vector<std::string> kTriggers = {"Drink", "Angry"};
const std::vector<std::string> kFamily = {"/Player", "/Family/Dad", "/Family/Boy", "/Family/Girl"};

engine::AnimationController& ControllerOf(engine::World& world, const std::string& path) {
    engine::SceneObject* o = world.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    auto* c = o ? o->GetComponent<engine::AnimationController>() : nullptr;
    if (!c) throw std::runtime_error(path + " has no animation controller");
    return *c;
}

TEST_F(HouseTour, TheFamilyHasEveryParameterTheLevelsSetAndWalkingMovesTheLimbs) {
    for (const std::string& who : kFamily) {
        SCOPED_TRACE(who);
        engine::AnimationController& anim = ControllerOf(world, who);
        for (const std::string& b : kBools)
            EXPECT_EQ(anim.ParameterTypeOf(b), engine::ParameterType::Bool) << b;
        for (const std::string& t : kTriggers)
            EXPECT_EQ(anim.ParameterTypeOf(t), engine::ParameterType::Trigger) << t;
        EXPECT_EQ(anim.CurrentStateName(), "Idle");
    }
    // Walking swings the legs and the arms back and forth; sitting lowers the hips.
    engine::AnimationController& dad = ControllerOf(world, "/Family/Dad");
    engine::SceneObject* leg = world.FindByPath("/Family/Dad/Rig/Hips/LegL");
    engine::SceneObject* arm = world.FindByPath("/Family/Dad/Rig/Hips/Spine/ArmR");
    engine::SceneObject* hips = world.FindByPath("/Family/Dad/Rig/Hips");
    ASSERT_TRUE(leg && arm && hips);
    const float standing = hips->GetTransform().LocalPosition().y;
    dad.SetBool("walk", true);
    float legMin = 1e9f, legMax = -1e9f, armMin = 1e9f, armMax = -1e9f;
    for (int i = 0; i < 90; ++i) {
        Step();
        const float l = leg->GetTransform().LocalRotation().x;
        const float a = arm->GetTransform().LocalRotation().x;
        legMin = std::min(legMin, l), legMax = std::max(legMax, l);
        armMin = std::min(armMin, a), armMax = std::max(armMax, a);
    }
    EXPECT_EQ(dad.CurrentStateName(), "Walk");
    // Quaternion x of a turn about x is sin(angle / 2): 0.3 apart is about 35 degrees of swing.
    EXPECT_GT(legMax - legMin, 0.3f);
    EXPECT_GT(armMax - armMin, 0.2f);
    dad.SetBool("walk", false);
    dad.SetBool("sit", true);
    StepFor(1.0);
    EXPECT_EQ(dad.CurrentStateName(), "Sit");
    EXPECT_LT(hips->GetTransform().LocalPosition().y, standing - 0.3f);
    EXPECT_FALSE(log.Contains("no object at")) << "an animation track names a missing bone";
}

// The world poses of an object and everything under it, in tree order.
std::vector<glm::mat4> Poses(const engine::SceneObject& o) {
    std::vector<glm::mat4> out{o.GetTransform().LocalToWorldMatrix()};
    for (const auto& child : o.Children())
        for (const glm::mat4& m : Poses(*child))
            out.push_back(m);
    return out;
}

bool Moved(const std::vector<glm::mat4>& a, const std::vector<glm::mat4>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int c = 0; c < 4; ++c)
            if (glm::length(a[i][c] - b[i][c]) > 1e-3f) return true;
    return false;
}

// The props the activities animate move once a level sets their bool, and rest without it.
TEST_F(HouseTour, ThePropsMoveWhenTheLevelsSetTheirBools) {
    const std::vector<std::pair<std::string, std::string>> props = {
        {"/House/Kitchen/Props/Pan", "fry"},
        {"/House/Kitchen/Props/LunchBox", "open"},
        {"/House/Laundry/Furniture/WashingMachine/Drum", "wash"},
        {"/House/Laundry/Props/Dress", "press"},
        {"/Garden/Swings/Swing1", "swing"},
        {"/Garden/Carousel/Ride", "swing"},
    };
    for (const auto& [path, bool_] : props) {
        SCOPED_TRACE(path);
        engine::AnimationController& anim = ControllerOf(world, path);
        const engine::SceneObject& prop = anim.Object();
        const std::vector<glm::mat4> resting = Poses(prop);
        StepFor(0.5);
        EXPECT_FALSE(Moved(resting, Poses(prop))) << "moves before its bool is set";
        anim.SetBool(bool_, true);
        StepFor(0.5);
        EXPECT_TRUE(Moved(resting, Poses(prop))) << "\"" << bool_ << "\" moves nothing";
    }
    // The aim target of the basketball throw moves by itself.
    engine::SceneObject* target = world.FindByPath("/Garden/Court/AimTarget/Target");
    ASSERT_NE(target, nullptr);
    const glm::vec3 before = target->GetTransform().Position();
    StepFor(0.6);
    EXPECT_GT(glm::length(target->GetTransform().Position() - before), 0.2f);
    EXPECT_FALSE(log.Contains("no object at")) << "an animation track names a missing object";
}

// The player's walking components drive the family controller: a half push walks (the walk
// pose, feet on the floor), letting go stands still again.
TEST_F(HouseTour, ThePlayerWalksWithTheWalkPoseAndStopsInTheIdlePose) {
    engine::SceneObject* player = world.FindByPath("/Player");
    ASSERT_NE(player, nullptr);
    engine::AnimationController& anim = ControllerOf(world, "/Player");
    const glm::vec3 start = player->GetTransform().Position();
    world.GetInput().SetAxis("Vertical", 0.5f);
    StepFor(1.0);
    EXPECT_EQ(anim.CurrentStateName(), "Walk");
    world.GetInput().SetAxis("Vertical", 0.0f);
    StepFor(0.5);
    const glm::vec3 end = player->GetTransform().Position();
    EXPECT_GT(glm::length(glm::vec2(end.x - start.x, end.z - start.z)), 1.0f);
    EXPECT_NEAR(end.y, start.y, 0.05f) << "on the living-room floor";
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
}

// Each pose stands for one choice of the bools, so some pose always fits: whatever mix of them
// a level sets, the controller settles in a pose (never in its hand-over state) within a frame
// or two, and a one-shot plays out and comes back.
TEST_F(HouseTour, AnyMixOfTheLevelsBoolsSettlesInAPose) {
    engine::Random random(7);
    for (const std::string& who : {std::string("/Player"), std::string("/Family/Boy")}) {
        SCOPED_TRACE(who);
        engine::AnimationController& anim = ControllerOf(world, who);
        for (int round = 0; round < 60; ++round) {
            std::string set;
            for (const std::string& b : kBools) {
                const bool on = random.NextU32() % 5 == 0;
                anim.SetBool(b, on);
                if (on) set += b + " ";
            }
            Step(3);
            EXPECT_NE(anim.CurrentStateName(), "Hub") << "bools on: " << set;
        }
        for (const std::string& b : kBools)
            anim.SetBool(b, false);
        anim.SetBool("sit", true);
        anim.SetBool("take1", true);
        Step(3);
        EXPECT_EQ(anim.CurrentStateName(), "Sit_Take1");
        anim.SetTrigger("Drink");
        Step(2);
        EXPECT_EQ(anim.CurrentStateName(), "Drink");
        StepFor(3.2);
        EXPECT_EQ(anim.CurrentStateName(), "Sit_Take1") << "back to the pose the bools ask for";
        anim.SetBool("sit", false);
        anim.SetBool("take1", false);
    }
}

// The rooms, the garden, the street, the shop and the family, drawn from the views the house
// offers level designers.
TEST(WindowHouse, TheRoomsAndTheFamilyDraw) {
    testing_support::ContentWindow window;
    ASSERT_TRUE(window.scenesRegistered);
    if (!window.desktop) GTEST_SKIP() << "no display and no offscreen driver: " << window.error;
    engine::World& world = window.world;
    std::unique_ptr<app::Desktop>& desktop = window.desktop;
    ASSERT_TRUE(world.Scenes().LoadSceneNow("HouseTour"));
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 60);

    engine::SceneObject* camera = world.FindByPath("/Main Camera");
    ASSERT_NE(camera, nullptr);
    // Only the camera itself stays on: the orbit camera would pull it back behind the player.
    for (const auto& c : camera->Components())
        if (c.get() != camera->GetComponent<engine::Camera>()) c->SetEnabled(false);
    const char* keep = std::getenv("HW_SCREENSHOT_DIR");
    const auto dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    for (const char* view :
         {"/House/Kitchen/Views/Overview", "/House/LivingRoom/Views/Overview",
          "/House/Bathroom/Views/Overview", "/House/Laundry/Views/Overview",
          "/House/KidsRoom/Views/Overview", "/House/Bedroom/Views/Overview",
          "/House/LivingRoom/Views/Family", "/Garden/Views/Overview", "/Garden/Court/Views/Throw",
          "/Garden/Swings/Views/Ride", "/Street/Views/Overview", "/Street/BusStop/Views/Overview",
          "/Shop/Views/Overview"}) {
        SCOPED_TRACE(view);
        engine::SceneObject* pose = world.FindByPath(view);
        ASSERT_NE(pose, nullptr);
        camera->GetTransform().SetPosition(pose->GetTransform().Position());
        camera->GetTransform().SetRotation(pose->GetTransform().Rotation());
        world.Step(1.0f / 60);
        std::string name = std::string(view).substr(1);
        for (char& ch : name)
            if (ch == '/') ch = '-';
        const auto file = dir / ("house-" + name + ".png");
        ASSERT_TRUE(desktop->WriteScreenshot(file));
        EXPECT_GT(std::filesystem::file_size(file), 20000u) << "a near-empty picture";
        if (!keep) std::filesystem::remove(file);
    }
}

}  // namespace
