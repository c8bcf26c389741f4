// The task kinds of a task point, each run by the player walking into the point's trigger
// volume: the steps of each kind's routine and sub-task at their times, and the end action
// (here walking control back and the next point on) once the routine is done.
#include <glm/geometric.hpp>

#include "game/characters/nav_mesh_test.hpp"
#include "game/characters/rpg_camera.hpp"
#include "game/cutscenes/cutscene2.hpp"
#include "platform/core/world.hpp"
#include "task_point_fixture.hpp"

using nlohmann::json;

namespace tasks_test {
namespace {

constexpr double f = 1.0 / 60.0;  // one frame

// The expected changes of one probe. The times say when its value changed, not to what: {0, 0.5}
// is a bool that was set at the entry and cleared half a second later, or the reverse. The name
// must equal that of an entry in Probes().
struct Expect {
    const char* probe;
    std::vector<double> flips;
};

// Every object and animation bool a task of the fixture may touch.
json CommonPoint() {
    // All kinds get the same full set of fields, so a routine that touches something outside its
    // own steps is caught by a probe. The delays reappear in the expected times: with "startdelay"
    // 0.3 and "Delay" 0.5 the cup is handed to the table at 0.3 s and arrives at 0.8 s. Of the
    // three other models, Dad has no "animend", Gran has it set, and Walker has no animation at
    // all.
    return {{"NextPoint", "/Level/NextPoint"},
            {"SC_Dealy", 0.4},
            {"stask",
             {{"playerAnim", "Pick"},
              {"playerAnim2", "Work"},
              {"camepos", "/Level/CamSpot"},
              {"otherobject", "/Level/Prop"},
              {"playerpos", "/Level/PlayerSpot"},
              {"time", 0.4},
              {"OthMod",
               {{{"Model", "/Level/Dad"}, {"otherAnim", "Wave"}},
                {{"Model", "/Level/Gran"}, {"otherAnim", "Nod"}, {"animend", true}},
                {{"Model", "/Level/Walker"}}}}}},
            {"picDroptask",
             {{"itempick", "/Level/Shelf/Cup"},
              {"itemDrop", "/Level/Table"},
              {"latepic", "/Level/Basket/Apple"},
              {"lateD", "/Level/Bowl"},
              {"startdelay", 0.3},
              {"Delay", 0.5}}},
            {"stopstartAnim",
             {{"picAnim", "Hold"},
              {"playPicOrDrop", "pic"},
              {"playpicDrop2", "picDouble"},
              {"pic1Anim", "Hold2"}}},
            {"item",
             {{"Enable", {"/Level/Lamp"}},
              {"disbale", {"/Level/LampB"}},
              {"lateEnab", {"/Level/LampC"}},
              {"latedisable", {"/Level/LampD"}}}}};
}

// Probes() lists what can be observed, Run() walks the player in, records those probes and
// compares each with the case's table. A new probe therefore applies to every case at once, and
// each case where it changes needs an entry for it.
class TaskPointKindsTest : public TaskPointTest {
  protected:
    // Within a millimetre counts as being there, which allows for rounding but not for an object
    // still on its way.
    bool At(const std::string& path, const std::string& place) {
        return glm::distance(PositionOf(path), PositionOf(place)) < 1e-3f;
    }
    // The probes are called frame after frame, long after this method has returned. Their lambdas
    // therefore capture the names by value, as pointers to string literals, and look the objects
    // up anew on every call, since a task may move or destroy them.
    std::vector<Probe> Probes() {
        const auto parentIs = [this](const char* item, const char* place) {
            return [this, item, place] {
                // The item is searched by name because its path changes when it is handed to a new
                // parent. An item that is not found counts as not being there.
                engine::SceneObject* o = world.FindByName(item, true);
                return o && o->Parent() == world.FindByPath(place);
            };
        };
        std::vector<Probe> probes;
        for (const char* name : {"Pick", "Work", "Hold", "Hold2"})
            probes.push_back({name, [this, name] { return PlayerBool(name); }});
        // The animation bools of the other characters. Dad and Gran are probed separately because
        // "animend" makes them behave differently at the end of the same step.
        probes.push_back({"Wave", [this] { return BoolOf("/Level/Dad", "Wave"); }});
        probes.push_back({"Nod", [this] { return BoolOf("/Level/Gran", "Nod"); }});
        for (const char* lamp : {"Lamp", "LampB", "LampC", "LampD", "Prop"})
            probes.push_back(
                {lamp, [this, lamp] { return Active(std::string("/Level/") + lamp); }});
        probes.push_back({"cup on table", parentIs("Cup", "/Level/Table")});
        // Kept apart from "cup on table" because the two happen at different times: the parent
        // changes when the move starts, and the position matches only when the move is done, half
        // a second later.
        probes.push_back({"cup there", [this] {
                              return glm::distance(
                                         world.FindByName("Cup", true)->GetTransform().Position(),
                                         PositionOf("/Level/Table")) < 1e-3f;
                          }});
        probes.push_back({"apple in bowl", parentIs("Apple", "/Level/Bowl")});
        probes.push_back(
            {"walker", [this] { return EnabledOn<game::NavMeshTest>("/Level/Walker"); }});
        // Across the floor, within a step: when walking comes back the player's first frame is not
        // yet grounded and keeps its last walking velocity for that frame.
        probes.push_back({"player there", [this] {
                              // Height is left out of the comparison; just the distances along the
                              // two floor axes are added up.
                              glm::vec3 d =
                                  PositionOf("/Players/Wife") - PositionOf("/Level/PlayerSpot");
                              return std::abs(d.x) + std::abs(d.z) < 0.25f;
                          }});
        probes.push_back({"camera there", [this] { return At("/MainCamera", "/Level/CamSpot"); }});
        // The three camera probes tell apart the orbit component being switched off, the second
        // cutscene camera being switched on, and the whole camera object being deactivated, as the
        // timeline cutscenes do.
        probes.push_back({"orbit", [this] { return EnabledOn<game::RPGCamera>("/MainCamera"); }});
        probes.push_back(
            {"second camera", [this] { return EnabledOn<game::Cutscene2>("/MainCamera"); }});
        probes.push_back({"main camera", [this] { return Active("/MainCamera"); }});
        for (const char* ui : {"Hud", "Fade", "SkipBox", "SkipButton"})
            probes.push_back({ui, [this, ui] { return Active(std::string("/UI/") + ui); }});
        probes.push_back({"map", [this] { return BoolOf("/UI/Map", "on"); }});
        probes.push_back({"last cutscene", [this] { return Active("/Level/LastCut"); }});
        probes.push_back({"middle cutscene", [this] { return Active("/Level/MidCut"); }});
        probes.push_back({"controls", [this] { return ControlsOn(); }});
        // Turns true at the first call and cannot change again, so it gives the moment the
        // dialogue starts but not the number of calls.
        probes.push_back({"dialogue", [this] { return ChatCalls() > 0; }});
        probes.push_back({"task button", [this] { return PanelShown(); }});
        probes.push_back({"complete", [this] { return Gm().LevelCompleted(); }});
        probes.push_back({"next point", [this] { return Active("/Level/NextPoint"); }});
        // The point is tested for existence and the next point for being active, because a
        // finished point is destroyed while the next one is there from the start, switched off.
        probes.push_back({"point", [this] { return Exists("/Level/Point"); }});
        // The entry counts as complete only when both children are gone; either one remaining
        // keeps the probe true.
        probes.push_back({"marker", [this] {
                              return Exists("/Level/Point/Marker") || Exists("/Level/Point/Glow");
                          }});
        return probes;
    }
    // Walks in and checks every probe: those not named in `want` must not change, except that
    // the marker always goes at the entry.
    void Run(double seconds, std::vector<Expect> want) {
        want.push_back({"marker", {0}});
        const auto flips = WalkInAndRecord(seconds, Probes());
        // The loop goes over the recorded probes and not over the table. A probe without an entry
        // keeps an empty list, which means it must not change at all, and a name in the table is
        // used only if it matches a probe exactly. If a name were listed twice, the last entry
        // would win.
        for (const Flips& got : flips) {
            std::vector<double> expected;
            for (const Expect& e : want)
                if (got.name == e.probe) expected = e.flips;
            ExpectFlips(flips, got.name, expected);
        }
    }
};

// The end of a task with end `control`: walking control one frame later, the next point on and
// the point gone.
std::vector<Expect> EndsAt(double t, std::vector<Expect> more) {
    // Walking goes at the entry and returns a frame after the end action, so EndsAt(1.5, ...)
    // expects "controls" at 0 and at about 1.517, while the next point and the point itself change
    // at 1.5.
    more.push_back({"controls", {0, t + f}});
    more.push_back({"next point", {t}});
    more.push_back({"point", {t}});
    return more;
}

TEST_F(TaskPointKindsTest, EachKindRunsItsStepsThenItsEndAction) {
    struct Case {
        const char* kind;
        const char* subt;
        // Holds just the probes that change. Everything not listed is checked for staying as it
        // was.
        std::vector<Expect> want;
    };
    // The rows add up from the routine's waits. A simple task holds "Pick" for 0.5 s, switches the
    // lamps and ends 1 s later, at 1.5. In the fade rows the HUD and the map come back at 2.1,
    // after the point has already gone. Rows without EndsAt give no walking control a frame after
    // the end: dialogue, button and object tasks leave it off, the closing cutscene leaves
    // everything as it set it, and the middle one puts everything back at 2.0 in the same frame as
    // it ends.
    const Case cases[] = {
        {"simpletask", "none",
         EndsAt(1.5, {{"Hold", {0}}, {"Pick", {0, 0.5}}, {"Lamp", {0.5}}, {"LampB", {0.5}}})},
        {"simpletask", "cCame",
         EndsAt(1.5, {{"Hold", {0}}, {"Pick", {0, 0.5}}, {"Lamp", {0.5}}, {"LampB", {0.5}}})},
        {"simpletask", "otherWork",
         EndsAt(1.5, {{"Hold", {0}},
                      {"Pick", {0, 0.5}},
                      {"Lamp", {0.5}},
                      {"LampB", {0.5}},
                      {"Wave", {0.5}},
                      {"Nod", {0.5}},
                      {"LampC", {0.5}},
                      {"LampD", {0.5}}})},
        {"simpletask", "MoreAnim",
         EndsAt(2.5, {{"Hold", {0}},
                      {"Pick", {0, 0.5}},
                      {"Lamp", {0.5}},
                      {"LampB", {0.5}},
                      {"Hold2", {2.0}},
                      {"Work", {2.0, 2.5}},
                      {"LampC", {2.5}},
                      {"LampD", {2.5}}})},
        {"simpletask", "pic2",  // a sub-task simpTask has no steps for: the end at once
         EndsAt(0.5, {{"Hold", {0}}, {"Pick", {0, 0.5}}, {"Lamp", {0.5}}, {"LampB", {0.5}}})},
        {"otherModel", "none",
         EndsAt(1.5, {{"Hold", {0}},
                      {"Pick", {0, 0.5}},
                      {"Wave", {0, 0.5}},
                      {"Nod", {0}},  // animend: left set
                      {"Lamp", {0.5}},
                      {"LampB", {0.5}}})},
        {"otherModel", "otherAi",
         EndsAt(1.5, {{"Hold", {0}},
                      {"Pick", {0, 0.5}},
                      {"Wave", {0, 0.5}},
                      {"Nod", {0}},
                      {"Lamp", {0.5}},
                      {"LampB", {0.5}},
                      {"walker", {1.5}}})},
        {"fade", "none",
         EndsAt(1.0, {{"Hud", {0, 2.1}},
                      {"Fade", {0, 2.1}},
                      {"map", {0, 2.1}},
                      {"Lamp", {0.5}},
                      {"LampB", {0.5}}})},
        {"fade", "cCame",
         EndsAt(1.5, {{"Hud", {0, 2.1}},
                      {"Fade", {0, 2.1}},
                      {"map", {0, 2.1}},
                      {"Lamp", {0.5}},
                      {"LampB", {0.5}},
                      {"orbit", {1.0, 1.5 + f}},
                      {"camera there", {1.0, 1.5 + 2 * f}}})},
        {"fade", "cCamePP",
         EndsAt(1.5, {{"Hud", {0, 2.1}},
                      {"Fade", {0, 2.1}},
                      {"map", {0, 2.1}},
                      {"Lamp", {0.5}},
                      {"LampB", {0.5}},
                      {"player there", {1.0}},
                      {"orbit", {1.0, 1.5 + f}},
                      {"camera there", {1.0, 1.5 + 2 * f}}})},
        {"pic", "none",
         EndsAt(1.4, {{"Hold", {0}},
                      {"Pick", {0, 1.0}},
                      {"cup on table", {0.3}},
                      {"cup there", {0.8 + f}},
                      {"Lamp", {1.0}},
                      {"LampB", {1.0}}})},
        {"picdown", "none",
         EndsAt(1.4, {{"Hold", {0}},
                      {"Pick", {0, 1.0}},
                      {"cup on table", {0.3}},
                      {"cup there", {0.8 + f}},
                      {"Lamp", {1.0}},
                      {"LampB", {1.0}}})},
        {"pic", "otherWork",
         EndsAt(1.6, {{"Hold", {0}},
                      {"Pick", {0, 1.0}},
                      {"cup on table", {0.3}},
                      {"cup there", {0.8 + f}},
                      {"Lamp", {1.0}},
                      {"LampB", {1.0}},
                      {"Work", {1.4, 1.6}},
                      {"Nod", {1.4}}})},  // Wave is given its animend, false
        {"pic", "otherAnim",
         EndsAt(2.1, {{"Hold", {0}},
                      {"Pick", {0, 1.0}},
                      {"cup on table", {0.3}},
                      {"cup there", {0.8 + f}},
                      {"Lamp", {1.0}},
                      {"LampB", {1.0}},
                      {"Wave", {1.7, 2.1}},
                      {"Nod", {1.7}},
                      {"LampC", {1.7}},
                      {"LampD", {1.7}}})},
        {"pic", "otherAi",  // Dad at 1.4 and Gran at 1.8 have no walker
         EndsAt(3.2, {{"Hold", {0}},
                      {"Pick", {0, 1.0}},
                      {"cup on table", {0.3}},
                      {"cup there", {0.8 + f}},
                      {"Lamp", {1.0}},
                      {"LampB", {1.0}},
                      {"walker", {2.2}}})},
        {"pic", "pic2",
         EndsAt(3.6, {{"Hold", {0}},
                      {"Pick", {0, 1.0}},
                      {"cup on table", {0.3}},
                      {"cup there", {0.8 + f}},
                      {"Lamp", {1.0}},
                      {"LampB", {1.0}},
                      {"Hold2", {2.0}},
                      {"Work", {2.0, 3.1}},
                      {"apple in bowl", {2.7 + f}},
                      {"LampC", {3.1}},
                      {"LampD", {3.1}}})},
        {"cut", "none",
         EndsAt(0.8, {{"Pick", {0, 0.6}},
                      {"Lamp", {0.2}},
                      {"LampB", {0.2}},
                      {"LampC", {0.6}},
                      {"LampD", {0.6}}})},
        {"chat",
         "none",
         {{"controls", {0}}, {"dialogue", {0}}, {"next point", {0}}, {"point", {0}}}},
        {"button",
         "none",
         {{"controls", {0}}, {"task button", {0}}, {"next point", {0}}, {"point", {0}}}},
        {"objectonly",
         "none",
         {{"controls", {0}}, {"Prop", {0}}, {"next point", {0}}, {"point", {0}}}},
        {"lastCutscene",
         "none",
         {{"controls", {0}},
          {"orbit", {0}},
          {"main camera", {0}},
          {"last cutscene", {0}},
          {"SkipBox", {0}},
          {"SkipButton", {0}},
          {"map", {0}},
          {"Hud", {0}},
          {"complete", {2.0}},
          {"next point", {2.0}},
          {"point", {2.0}}}},
        {"middleCutscene",
         "none",
         {{"controls", {0, 2.0}},
          {"orbit", {0, 2.0}},
          {"main camera", {0, 2.0}},
          {"middle cutscene", {0, 2.0}},
          {"SkipBox", {0, 2.0}},
          {"SkipButton", {0, 2.0}},
          {"map", {0, 2.0}},
          {"Hud", {0, 2.0}},
          {"next point", {2.0}},
          {"point", {2.0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.subt);
        // Built afresh for each case, so the sub-task set for one row does not carry over to the
        // next.
        json fields = CommonPoint();
        fields["subt"] = c.subt;
        // Both timelines are supplied to every kind. Since their probes are named only in the two
        // cutscene rows, the others also prove that they start neither.
        fields["lastCutsceneDirector"] = "/Level/LastCut";
        fields["middleCutsceneDirector"] = "/Level/MidCut";
        Point() = PointOf(c.kind, fields);
        Begin();
        // The latest end in the table is at 3.6 s, so 4 s covers every row and leaves time for a
        // stray change after the end to be noticed.
        Run(4.0, c.want);
    }
}

TEST_F(TaskPointKindsTest, APointWithoutATaskPerformsItsEndActionAtOnce) {
    Point() = PointOf("none", CommonPoint());
    Begin();
    // With an end at 0 the point goes and the next one comes on in the entry frame, and walking is
    // off for a single frame. The empty table means that the lamps, items and animations given in
    // the fields must stay untouched.
    Run(1.0, EndsAt(0, {}));
}

}  // namespace
}  // namespace tasks_test
