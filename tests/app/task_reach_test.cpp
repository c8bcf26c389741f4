// Every task of every shipped level happens at its object: the autoplay bot plays each level
// the game manager lists, and while each task runs the test watches the player. At some moment of
// the task one of her hands comes within 0.6 m of the collider of what the task works on (its
// shapes' box when it has no collider, its place when it has neither) while she faces it within
// 45 degrees, and an item she picks up ends in the hand that reached for it.
//
// What a task works on comes from its record: a pick's item where it was taken from and the
// place it was put (an item that goes into her hand is a pick-up: only where it was; one that
// leaves her hand: only where it goes). A task whose record names no object (an animation, a
// fade, a look) is named in kWorksOn below, per level; "none" there marks a task done at nothing
// (a wave, a look, a cheer). A level added later needs its tasks there too: the test fails with
// the entry to add.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "app/autoplay_run.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/player_data.hpp"
#include "game/tasks/level_buttons.hpp"
#include "game/tasks/task_manager.hpp"
#include "game/tasks/task_master_pro.hpp"
#include "platform/content/content_library.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/pointer_picking.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/consent.hpp"
#include "platform/sdk/network_reachability.hpp"

namespace {

const std::filesystem::path kContent = std::filesystem::path(HW_SOURCE_DIR) / "content";
constexpr float kReach = 0.6f;    // metres from a hand to the object
constexpr float kFacing = 45.0f;  // degrees between her heading and the object
constexpr float kFrame = 1.0f / 60.0f;

// What the tasks whose records name no object work on, by level (the name of its data object)
// and task ("button N" for the level's N-th button task, counted from 0; "point Name" for a task
// point, "checkpoint Name" for a checkpoint). "none": the task is done at nothing in particular.
struct WorksOn {
    const char* level;
    const char* task;
    const char* object;
};
const WorksOn kWorksOn[] = {
    {"Breakfast", "button 0", "/House/Kitchen/Furniture/Cabinets"},  // the stove's knob
    {"Breakfast", "button 1", "/House/Kitchen/Props/Pan"},
    {"Breakfast", "button 6", "none"},  // calls the family, waving
    {"LaundryDay", "point IroningPoint", "/House/Laundry/Furniture/IroningBoard"},
    {"LaundryDay", "point WardrobePoint", "/House/Bedroom/Furniture/Wardrobe"},
    {"LaundryDay", "button 0", "/House/Laundry/Furniture/IroningBoard"},
    {"SpringClean", "button 0", "/House/LivingRoom/Furniture/CoffeeTable"},
    {"SpringClean", "point TubPoint", "/House/Bathroom/Furniture/Tub"},
    {"Groceries", "point CrossingPoint", "none"},  // looks both ways
    {"Groceries", "point CheckoutPoint", "/Shop/Furniture/Checkout"},
    {"Groceries", "point HomePoint", "none"},  // waves to Dad
    {"SaltyTea", "button 3", "none"},          // Dad takes his cup, the boy watches
    {"SaltyTea", "button 4", "none"},          // giggles
    {"RiseAndShine", "button 0", "/Levels/RiseAndShine/PillowSpot"},  // rings the alarm
    {"RiseAndShine", "button 1", "none"},                             // panics
    {"RiseAndShine", "point HidePoint", "/House/LivingRoom/Furniture/Sofa"},
    {"WifiPrank", "point RouterPoint", "/House/LivingRoom/Props/Router"},
    {"WifiPrank", "button 0", "none"},  // peeks at Dad
    {"WifiPrank", "button 1", "/House/LivingRoom/Props/Router"},
    {"WifiPrank", "point RoomPoint", "none"},  // fidgets in the kids' room
    {"Picnic", "button 0", "/Levels/Picnic/Blanket"},
    {"Picnic", "button 2", "/Levels/Picnic/Sandwiches"},  // hands out the sandwiches
    {"Picnic", "button 3", "none"},                       // eats an ice cream
    {"Picnic", "button 4", "none"},                       // the family photo
    {"GardenPlay", "button 0", "/Garden/Court/Ball"},     // a throw: the ball flies to the boy
    {"GardenPlay", "button 1", "none"},                   // cheers
    {"GardenPlay", "button 2", "none"},                   // watches the boy shoot
    {"GardenPlay", "point CourtPoint", "none"},
    {"GardenPlay", "point CarouselPoint", "none"},
    {"BedtimeStory", "point ReadPoint", "none"},  // reads, the book at his chest
    {"BedtimeStory", "button 0", "/House/KidsRoom/Furniture/BoyBed"},
    {"BedtimeStory", "button 1", "/Levels/BedtimeStory/NightLight"},
    {"BedtimeStory", "point LightPoint", "none"},  // where he stands for the night light
    {"PancakeSunday", "button 1", "/Levels/PancakeSunday/NewPan"},  // fries the pancakes
    {"SpiderPrank", "button 1", "none"},                            // watches Dad spot it
    {"SpiderPrank", "button 2", "none"},                            // waves: only a toy
};

const WorksOn* Named(const std::string& level, const std::string& task) {
    for (const WorksOn& w : kWorksOn)
        if (level == w.level && task == w.task) return &w;
    return nullptr;
}

bool Under(const engine::SceneObject* o, const engine::SceneObject& root) {
    return o && (o == &root || o->IsChildOf(root));
}

engine::SceneObject* FindNamed(engine::SceneObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (const auto& c : root.Children())
        if (engine::SceneObject* found = FindNamed(*c, name)) return found;
    return nullptr;
}

// Where an object was when the task began: the world boxes of its solid colliders, else of its
// shapes, else its place.
struct Spot {
    std::string path;
    std::vector<engine::OrientedBox> boxes;
    glm::vec3 point{0.0f};

    static Spot Of(const engine::SceneObject& o, const engine::SceneObject& player) {
        Spot s;
        s.path = o.Path();
        s.point = o.GetTransform().Position();
        for (auto* c : o.GetComponentsInChildren<engine::Collider>())
            if (!c->isTrigger && c->InWorld() && !Under(&c->Object(), player))
                s.boxes.push_back(c->WorldBox());
        if (s.boxes.empty())
            for (auto* r : o.GetComponentsInChildren<engine::ShapeRenderer>()) {
                if (Under(&r->Object(), player)) continue;
                const engine::Bounds b = r->WorldBounds();
                s.boxes.push_back({b.center, b.extents, glm::quat(1, 0, 0, 0)});
            }
        return s;
    }
    // The nearest point of the spot to `p`.
    glm::vec3 Nearest(const glm::vec3& p) const {
        if (boxes.empty()) return point;
        glm::vec3 best = point;
        float bestDistance = std::numeric_limits<float>::max();
        for (const engine::OrientedBox& b : boxes) {
            const glm::vec3 local = glm::conjugate(b.rotation) * (p - b.center);
            const glm::vec3 q =
                b.center + b.rotation * glm::clamp(local, -b.halfExtents, b.halfExtents);
            const float d = glm::distance(p, q);
            if (d < bestDistance) bestDistance = d, best = q;
        }
        return best;
    }
};

// One task as it was played.
struct Played {
    std::string key;
    std::string caption;
    std::vector<Spot> spots;
    // Items that go into her hand, each with the index of its spot (where it was taken from).
    std::vector<std::pair<engine::Ref<engine::SceneObject>, size_t>> pickedUp;
    bool none = false;     // the task is done at nothing
    bool unnamed = false;  // its record names nothing, nor does kWorksOn
    bool started = false, ended = false;
    std::vector<float> reach;       // per spot: the nearest a hand came
    std::vector<float> facing;      // per spot: how far she looked away, then
    std::vector<std::string> hand;  // per spot: the hand that came nearest
    // Per spot and hand: how near the hand came (for the spots of picked-up items).
    std::vector<std::map<std::string, float>> handReach;
    std::vector<std::string> endedIn;  // per picked-up item: the hand it first landed in
};

// Tells a task point or checkpoint when the player walks in.
struct EntryWatch : engine::Component {
    engine::Ref<engine::SceneObject> player;
    bool entered = false;
    void OnTriggerEnter(engine::Collider& other) override {
        if (player && &other.Object() == player.Get()) entered = true;
    }
};

class TaskWatch {
  public:
    explicit TaskWatch(engine::World& world) : world_(world) {}

    // The name of the level's data object, once the level has started.
    const std::string& Level() const { return level_; }

    void Frame() {
        game::GameManager* gm = game::GameManager::Instance.Get();
        if (!gm || !gm->CurrentLevel()) return;
        engine::SceneObject* player = gm->LevelPlayer.Get();
        if (!player) return;
        if (!set_) SetUp(*gm, *player);
        if (gm->LevelEnded()) {
            for (auto& [task, played] : open_)
                Close(*played, *player);
            open_.clear();
            for (auto& played : played_)
                Landed(*played);
            return;
        }
        // A button task runs from the tap (the task panel goes) until the next one shows or the
        // task number moves on.
        const bool panelShown = gm->TasProPar && gm->TasProPar->ActiveInHierarchy();
        game::LevelButtons* lb = gm->LB.Get();
        if (lb && panelWasShown_ && !panelShown && lb->taskNumber >= 0 &&
            lb->taskNumber < static_cast<int>(lb->buttons.size())) {
            buttonRunning_ = lb->taskNumber;
            Open(ButtonTask(*lb, buttonRunning_, *player), *player);
        }
        if (buttonRunning_ >= 0 && (panelShown || !lb || lb->taskNumber != buttonRunning_)) {
            CloseKey(fmt::format("button {}", buttonRunning_), *player);
            buttonRunning_ = -1;
        }
        panelWasShown_ = panelShown;
        // A task point or checkpoint runs from the player's entry until it is gone.
        for (auto& point : points_) {
            if (!point.started && point.watch && point.watch->entered) {
                point.started = true;
                Open(point.make(*player), *player);
            } else if (point.started && !point.object) {
                CloseKey(point.key, *player);
            }
        }
        for (auto& [key, played] : open_)
            Sample(*played, *player);
        for (auto& played : played_)
            Landed(*played);
    }

    const std::vector<std::unique_ptr<Played>>& Tasks() const { return played_; }

  private:
    struct Point {
        std::string key;
        engine::Ref<engine::SceneObject> object;
        engine::Ref<EntryWatch> watch;
        std::function<Played(engine::SceneObject&)> make;
        bool started = false;
    };

    void SetUp(game::GameManager& gm, engine::SceneObject& player) {
        set_ = true;
        engine::SceneObject* data = gm.CurrentLevel()->levelsData.Get();
        if (!data) return;
        level_ = data->Name();
        for (const WorksOn& w : kWorksOn)
            if (level_ == w.level && std::string(w.object) != "none")
                named_[w.task] = world_.FindByPath(w.object);
        for (auto* tm : data->GetComponentsInChildren<game::TaskManager>(true)) {
            Point p;
            p.key = "point " + tm->Object().Name();
            p.object = &tm->Object();
            auto* w = tm->Object().AddComponent<EntryWatch>();
            w->player = &player;
            p.watch = w;
            engine::Ref<game::TaskManager> ref = tm;
            const std::string key = p.key;
            p.make = [this, ref, key](engine::SceneObject& who) {
                Played t = Named(key);
                const game::TaskManager* point = ref.Get();
                using M = game::TaskManager::Maintask;
                if (!t.none && t.spots.empty() && point &&
                    (point->Mtask == M::pic || point->Mtask == M::picdown)) {
                    Pick(t, point->picDroptask.itempick.Get(), point->picDroptask.itemDrop.Get(),
                         who);
                    if (point->subt == game::TaskManager::subtask::pic2)
                        Pick(t, point->picDroptask.latepic.Get(), point->picDroptask.lateD.Get(),
                             who);
                }
                return t;
            };
            points_.push_back(std::move(p));
        }
        for (auto* cp : data->GetComponentsInChildren<game::TaskMasterPro>(true)) {
            Point p;
            p.key = "checkpoint " + cp->Object().Name();
            p.object = &cp->Object();
            auto* w = cp->Object().AddComponent<EntryWatch>();
            w->player = &player;
            p.watch = w;
            engine::Ref<game::TaskMasterPro> ref = cp;
            const std::string key = p.key;
            p.make = [this, ref, key](engine::SceneObject& who) {
                Played t = Named(key);
                const game::TaskMasterPro* c = ref.Get();
                if (!t.none && t.spots.empty() && c && c->isPickTask)
                    Pick(t, c->pickObject.Get(), c->holdPoint.Get(), who);
                return t;
            };
            points_.push_back(std::move(p));
        }
    }

    Played ButtonTask(const game::LevelButtons& lb, int index, engine::SceneObject& player) {
        const auto& b = lb.buttons[index];
        Played t = Named(fmt::format("button {}", index));
        t.caption = b.text;
        if (!t.none && t.spots.empty() && b.task == game::LevelButtons::ButtonManager::Task::Pick) {
            Pick(t, b.pickDrop.pickItem.Get(), b.pickDrop.dropItem.Get(), player);
            if (b.pickDrop.IsLatePick)
                Pick(t, b.pickDrop.LatepickItem.Get(), b.pickDrop.LatedropItem.Get(), player);
        }
        return t;
    }

    // The task as kWorksOn names it (no spots when it does not).
    Played Named(const std::string& key) {
        Played t;
        t.key = key;
        const WorksOn* w = ::Named(level_, key);
        if (!w) return t;
        if (std::string(w->object) == "none") {
            t.none = true;
            return t;
        }
        // Found when the level started: a task may move its object before it is looked at.
        auto found = named_.find(key);
        if (found != named_.end() && found->second) {
            spotsToTake_.emplace_back(found->second);
            t.spots.push_back(Spot{w->object, {}, {}});
        } else {
            ADD_FAILURE() << level_ << " " << key << ": kWorksOn names " << w->object
                          << ", which the scene does not have";
            t.none = true;
        }
        return t;
    }

    // The spots of a pick: where the item was (unless it starts in her hand) and where it goes
    // (unless that is her hand: then she picks it up).
    void Pick(Played& t, engine::SceneObject* item, engine::SceneObject* place,
              engine::SceneObject& player) {
        if (!item || !place) return;
        const bool intoHand = Under(place, player);
        const bool fromHand = Under(item, player);
        if (!fromHand) {
            if (intoHand) t.pickedUp.emplace_back(item, t.spots.size());
            spotsToTake_.emplace_back(item);
            t.spots.push_back(Spot{item->Path(), {}, {}});
        }
        if (!intoHand) {
            spotsToTake_.emplace_back(place);
            t.spots.push_back(Spot{place->Path(), {}, {}});
        }
    }

    void Open(Played t, engine::SceneObject& player) {
        if (!t.none && t.spots.empty()) t.unnamed = true;
        // Where the objects are as the task begins (a picked item moves during it).
        for (size_t i = 0; i < t.spots.size(); ++i)
            if (i < spotsToTake_.size() && spotsToTake_[i]) {
                const std::string path = t.spots[i].path;  // before a pick moved the item
                t.spots[i] = Spot::Of(*spotsToTake_[i], player);
                t.spots[i].path = path;
            }
        spotsToTake_.clear();
        t.started = true;
        t.reach.assign(t.spots.size(), std::numeric_limits<float>::max());
        t.facing.assign(t.spots.size(), 180.0f);
        t.hand.assign(t.spots.size(), "");
        t.handReach.assign(t.spots.size(), {});
        t.endedIn.assign(t.pickedUp.size(), "");
        auto owned = std::make_unique<Played>(std::move(t));
        Played* raw = owned.get();
        played_.push_back(std::move(owned));
        open_[raw->key] = raw;
        Sample(*raw, player);
    }

    void CloseKey(const std::string& key, engine::SceneObject& player) {
        auto it = open_.find(key);
        if (it == open_.end()) return;
        Close(*it->second, player);
        open_.erase(it);
    }

    void Close(Played& t, engine::SceneObject&) { t.ended = true; }

    // The hand a picked-up item first lands in (a late pick may land after its task ended).
    static void Landed(Played& t) {
        for (size_t k = 0; k < t.pickedUp.size(); ++k) {
            if (!t.endedIn[k].empty()) continue;
            const engine::SceneObject* item = t.pickedUp[k].first.Get();
            for (const engine::SceneObject* p = item ? item->Parent() : nullptr; p; p = p->Parent())
                if (p->Name() == "HandL" || p->Name() == "HandR") {
                    t.endedIn[k] = p->Name();
                    break;
                }
        }
    }

    void Sample(Played& t, engine::SceneObject& player) {
        const engine::Transform& body = player.GetTransform();
        glm::vec3 forward = body.Forward();
        forward.y = 0.0f;
        if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
        for (const char* name : {"HandL", "HandR"}) {
            const engine::SceneObject* hand = FindNamed(player, name);
            if (!hand) continue;
            const glm::vec3 at = hand->GetTransform().Position();
            for (size_t i = 0; i < t.spots.size(); ++i) {
                const float d = glm::distance(at, t.spots[i].Nearest(at));
                auto [it, fresh] = t.handReach[i].emplace(name, d);
                if (!fresh) it->second = std::min(it->second, d);
                if (d >= t.reach[i]) continue;
                t.reach[i] = d;
                t.hand[i] = name;
                glm::vec3 to = t.spots[i].Nearest(body.Position()) - body.Position();
                to.y = 0.0f;
                t.facing[i] = glm::length(to) < 0.25f
                                  ? 0.0f
                                  : glm::degrees(std::acos(std::clamp(
                                        glm::dot(forward, glm::normalize(to)), -1.0f, 1.0f)));
            }
        }
    }

    engine::World& world_;
    std::string level_;
    bool set_ = false;
    bool panelWasShown_ = false;
    int buttonRunning_ = -1;
    std::vector<Point> points_;
    std::vector<engine::Ref<engine::SceneObject>> spotsToTake_;
    std::vector<std::unique_ptr<Played>> played_;
    std::map<std::string, Played*> open_;
    std::map<std::string, engine::Ref<engine::SceneObject>> named_;  // kWorksOn's objects
};

class TasksAtTheirObjects : public testing::Test {
  protected:
    TasksAtTheirObjects() {
        world.MakeCurrent();
        engine::UsePhysicsForPointerPicking(world);
        world.Get<engine::NetworkReachability>().Set(
            engine::Reachability::ReachableViaLocalAreaNetwork);
        world.Get<engine::ConsentService>().SetOutcome(engine::ConsentOutcome::Granted);
        engine::AdNetworkSettings ads;
        ads.autoClose = true;
        world.Get<engine::AdNetwork>().Configure(ads);
        const auto errors = engine::content::RegisterContentScenes(world, kContent);
        EXPECT_TRUE(errors.empty());
    }

    void Start(int mode, int level) {
        world.Prefs().SetInt(game::keys::SelectedMode, mode - 1);
        world.Prefs().SetInt(game::keys::SelectedLevels, level - 1);
        world.Scenes().LoadScene("MainScene");
    }

    engine::World world;
};

TEST_F(TasksAtTheirObjects, EveryTaskOfEveryShippedLevelIsDoneAtItsObject) {
    ASSERT_TRUE(world.Scenes().LoadSceneNow("MainScene"));
    ASSERT_TRUE(
        engine::content::LoadSceneFile(world, kContent / "scenes/shared/LongLived.json").Ok());
    std::vector<std::pair<int, int>> levels;
    {
        const game::GameManager* gm = game::GameManager::Instance.Get();
        ASSERT_NE(gm, nullptr);
        for (size_t m = 0; m < gm->gameModes.size(); ++m)
            for (size_t l = 0; l < gm->gameModes[m].levels.size(); ++l)
                levels.emplace_back(static_cast<int>(m) + 1, static_cast<int>(l) + 1);
    }
    ASSERT_FALSE(levels.empty());
    for (const auto& [mode, level] : levels) {
        SCOPED_TRACE(fmt::format("mode {} level {}", mode, level));
        app::autoplay::RunSettings settings;
        settings.levels = {{mode, level}};
        settings.limitSeconds = 120.0;
        settings.startLevel = [&](const app::autoplay::LevelId& id) { Start(id.mode, id.level); };
        std::ostringstream out;
        TaskWatch watch(world);
        app::autoplay::Run run(world, settings, out);  // before the load, so that it sees it
        Start(mode, level);
        for (;;) {
            world.Scenes().WaitForAsyncLoad();
            world.Step(kFrame);
            watch.Frame();
            if (!run.Tick()) break;
        }
        run.Finish();
        const std::string name = watch.Level();
        ASSERT_EQ(run.Results().size(), 1u);
        EXPECT_EQ(run.Results()[0].outcome, app::autoplay::Outcome::Completed) << out.str();
        EXPECT_FALSE(watch.Tasks().empty()) << name << ": no task was seen";
        for (const auto& t : watch.Tasks()) {
            const std::string what = fmt::format("{} {} (\"{}\")", name, t->key, t->caption);
            if (t->unnamed) {
                ADD_FAILURE() << what << " names no object: add {\"" << name << "\", \"" << t->key
                              << "\", \"<object path or none>\"} to kWorksOn";
                continue;
            }
            for (size_t i = 0; i < t->spots.size(); ++i) {
                EXPECT_LE(t->reach[i], kReach) << what << ": her hands come no nearer than "
                                               << t->reach[i] << " m to " << t->spots[i].path;
                EXPECT_LE(t->facing[i], kFacing)
                    << what << ": she looks " << t->facing[i] << " degrees away from "
                    << t->spots[i].path << " when her " << t->hand[i] << " is nearest";
            }
            for (size_t k = 0; k < t->pickedUp.size(); ++k) {
                // She reaches with both hands: the one the item lands in must have been at it.
                const size_t spot = t->pickedUp[k].second;
                const auto& reach = t->handReach[spot];
                const auto reached = reach.find(t->endedIn[k]);
                EXPECT_TRUE(reached != reach.end() && reached->second <= kReach)
                    << what << ": " << t->spots[spot].path << " lands in "
                    << (t->endedIn[k].empty() ? "no hand of hers" : t->endedIn[k])
                    << ", which never came within reach of it";
            }
        }
    }
}

}  // namespace
