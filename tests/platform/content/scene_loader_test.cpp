/*
 * Loads scenes from JSON text or files into a live world, then checks the objects, component
 * fields, events and templates that come out. One large literal, kEveryKind, feeds three of the
 * tests; the others use small scenes or files in a scratch folder. The round trip runs from text
 * to world, through WriteSceneJson back to JSON, and round once more. Objects are found by path,
 * such as /Targets/A, both in the checks and in the scene's own reference fields. Where a test
 * replaces a scene, it registers a builder by name, loads it, and steps the world before checking
 * what is left.
 */
#include <nlohmann/json.hpp>

#include "content_fixture.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/content/scene_writer.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/world.hpp"

using namespace engine;
using namespace engine::content;
using namespace content_test;
using nlohmann::json;

namespace {

// A scene in canonical form that sets a field of every kind to something other than its default.
const char* const kEveryKind = R"({
  "objects": [
    {"name": "Targets", "children": [
      {"name": "A", "components": [{"type": "ZooTarget"}]},
      {"name": "B", "components": [{"type": "ZooTarget", "fields": {"hits": 2}}]}
    ]},
    {"name": "Zoo", "tag": "Player", "layer": 3,
     "transform": {"position": [1, 2.5, -3], "rotation": [10, 20, 30], "scale": [2, 2, 0.5]},
     "components": [
      {"type": "FieldZoo", "enabled": false, "fields": {
        "flag": true, "count": -7, "small": -128, "word": 65535, "big": 9007199254740993,
        "speed": 0.1, "precise": 0.1, "label": "Zo\u00f6 \"quoted\"",
        "size": [2, 3], "offset": [0.5, -1, 2], "tint": [1, 0.5, 0.25, 1], "turn": [0, 90, 0],
        "mood": "Angry",
        "home": {"label": "home", "at": [1, 0, 1], "marker": "/Targets/A", "codes": [1, 2]},
        "leg": {"from": {"wait": 1}, "to": {"label": "far"}},
        "route": [{}, {"label": "second", "wait": 0}],
        "weights": [0.25, 1e-3], "switches": [true, false, true], "names": ["a", ""],
        "moods": ["Happy", "Calm"], "grid": [[1, 2], [], [3]],
        "other": "/Targets", "target": "/Targets/B",
        "targets": ["/Targets/A", null, "/Targets/B"],
        "clip": "Walk", "look": "Red",
        "onUse": [
          {"object": "/Targets/A", "component": "ZooTarget", "method": "Hit"},
          {"object": "/Targets/A", "component": "ZooTarget", "method": "Count", "argument": 4},
          {"object": "/Targets/B", "component": "ZooTarget", "method": "Scale", "argument": 0.5},
          {"object": "/Targets/B", "component": "ZooTarget", "method": "Flag", "argument": true},
          {"object": "/Targets/B", "component": "ZooTarget", "method": "Say", "argument": "hi"},
          {"object": "/Targets/B", "component": "ZooTarget", "method": "Pick", "argument": "/Zoo"}
        ]}},
      {"type": "ZooDerived", "fields": {"baseValue": 5, "ownValue": 6}}
     ],
     "children": [{"name": "Hidden", "active": false}]}
  ],
  "templates": [
    {"name": "Coin", "components": [{"type": "ZooSpinner",
       "fields": {"blade": "/[Templates]/Coin/Blade", "counter": "/Targets/A"}}],
     "children": [{"name": "Blade"}]}
  ]
})";

using SceneLoading = ContentTest;

TEST_F(SceneLoading, EveryFieldKindLoadsAndWritesBackEqual) {
    const LoadResult r = LoadSceneText(world, kEveryKind, "every_kind.json");
    ASSERT_TRUE(r.Ok()) << r.Report();
    // The roots are Targets and Zoo; the Coin template is not counted among them.
    ASSERT_EQ(r.roots.size(), 2u);

    SceneObject* zooObject = world.FindByPath("/Zoo");
    ASSERT_TRUE(zooObject);
    auto* zoo = zooObject->GetComponent<FieldZoo>();
    auto* a = world.FindByPath("/Targets/A")->GetComponent<ZooTarget>();
    auto* b = world.FindByPath("/Targets/B")->GetComponent<ZooTarget>();
    ASSERT_TRUE(zoo && a && b);
    EXPECT_FALSE(zoo->Enabled());
    EXPECT_EQ(zooObject->Tag(), "Player");
    EXPECT_EQ(zooObject->Layer(), 3);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would round to
    // 9007199254740992. The check fails if an integer passes through floating point on its way in.
    EXPECT_EQ(zoo->big, 9007199254740993);
    EXPECT_EQ(zoo->mood, Mood::Angry);
    // The file gives an object's path, but the field holds a component, so loading has to pick the
    // ZooTarget on /Targets/B.
    EXPECT_EQ(zoo->target.Get(), b);
    // This field refers to the object itself, so it is compared with a SceneObject: the first
    // child of A's parent, which is A.
    EXPECT_EQ(zoo->home.marker.Get(), a->Object().Parent()->Child(0));
    EXPECT_EQ(zoo->other.Get(), world.FindByPath("/Targets"));
    ASSERT_EQ(zoo->targets.size(), 3u);
    EXPECT_EQ(zoo->targets[0].Get(), a);
    // A null in a list of references keeps its place as an empty entry, so the list still has
    // three elements and B stays at index 2.
    EXPECT_FALSE(zoo->targets[1]);
    // The file sets only the label of leg.to, so its position must stay (0, 0, 5). Replacing the
    // whole nested value instead of writing into it could lose that.
    EXPECT_EQ(zoo->leg.to.at, glm::vec3(0, 0, 5)) << "unset nested fields keep the owner's default";
    EXPECT_EQ(zoo->leg.to.label, "far");
    ASSERT_TRUE(zoo->clip);
    // The file holds only the name "Walk"; the length belongs to the clip that the name was
    // resolved to.
    EXPECT_FLOAT_EQ(zoo->clip->length, 2.0f);
    ASSERT_TRUE(zoo->look);
    EXPECT_EQ(zoo->look->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(zooObject->GetComponent<ZooDerived>()->baseValue, 5);

    // The written scene equals the file.
    const json written = WriteSceneJson(world);
    // Values are compared, not text: the order of members in an object does not matter, the order
    // in arrays does. A number such as 0.1 must come back as 0.1, not as a widened float like
    // 0.10000000149. Values left out of the literal must be left out by the writer too, as with
    // the first route entry, which stays {}.
    const json expected = json::parse(kEveryKind);
    EXPECT_EQ(written, expected) << json::diff(expected, written).dump(2);

    // A second load of the written text (templates gone with the first scene) writes it again.
    world.Scenes().Register("First", [](World&) { return true; });
    // The builder of "First" makes nothing and reports success, so it serves as an empty scene.
    // Without this change the second load would add a second /Zoo beside the first, and the final
    // write would hold both.
    world.Scenes().LoadSceneNow("First");
    Step();
    const LoadResult again = LoadSceneText(world, written.dump(), "written.json");
    ASSERT_TRUE(again.Ok()) << again.Report();
    EXPECT_EQ(WriteSceneJson(world), expected);
}

TEST_F(SceneLoading, AuthoredEventsCallTheirTargetsWithTheirArguments) {
    ASSERT_TRUE(LoadSceneText(world, kEveryKind).Ok());
    auto* zoo = world.FindByPath("/Zoo")->GetComponent<FieldZoo>();
    auto* a = world.FindByPath("/Targets/A")->GetComponent<ZooTarget>();
    auto* b = world.FindByPath("/Targets/B")->GetComponent<ZooTarget>();
    // One Invoke runs all six listeners: Hit without an argument, then one each with an integer, a
    // float, a bool, a text and an object.
    zoo->onUse.Invoke();
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(a->lastInt, 4);
    EXPECT_FLOAT_EQ(b->lastFloat, 0.5f);
    EXPECT_TRUE(b->lastBool);
    EXPECT_EQ(b->lastText, "hi");
    // The argument was written as the path "/Zoo" and reaches the method as the object found
    // there.
    EXPECT_EQ(b->lastObject, world.FindByPath("/Zoo"));
}

TEST_F(SceneLoading, UnsetReferencesNameTheirFieldWhenUsed) {
    ASSERT_TRUE(LoadSceneText(world, R"({"objects": [{"name": "S",
        "components": [{"type": "ZooSpinner"}]}]})")
                    .Ok());
    // Nothing here calls SetFieldName, so the name reported by the exception must have been set
    // while loading, even though the file leaves the field out.
    auto* s = world.FindByPath("/S")->GetComponent<ZooSpinner>();
    try {
        s->counter->Hit();
        FAIL() << "an unset reference throws";
    } catch (const MissingReference& e) {
        EXPECT_EQ(e.Field(), "counter");
    }
}

TEST_F(SceneLoading, AllObjectsCreateAndEnableBeforeAnyStarts) {
    const LoadResult r = LoadSceneText(world, R"({"objects": [
        {"name": "P", "components": [{"type": "ZooLifeLog", "fields": {"id": "p"}}],
         "children": [{"name": "C", "components": [{"type": "ZooLifeLog", "fields": {"id": "c"}}]},
                      {"name": "Off", "active": false,
                       "components": [{"type": "ZooLifeLog", "fields": {"id": "off"}}]}]},
        {"name": "Q", "components": [{"type": "ZooLifeLog", "fields": {"id": "q"}},
                                     {"type": "ZooLifeLog", "enabled": false, "fields": {"id": "d"}}]}
    ]})");
    ASSERT_TRUE(r.Ok()) << r.Report();
    // No Step has run yet, so create and enable belong to the load itself. The order is that of
    // the file, a parent before its children: p, c, q. The component d is disabled and gets create
    // without enable; off sits on an inactive object and gets neither.
    EXPECT_EQ(ZooLifeLog::Events(),
              (std::vector<std::string>{"p:create", "p:enable", "c:create", "c:enable", "q:create",
                                        "q:enable", "d:create"}));
    // The event list is shared by all ZooLifeLog components, so it is emptied here to leave only
    // what the next frame adds.
    ZooLifeLog::Events().clear();
    Step();
    EXPECT_EQ(ZooLifeLog::Events(), (std::vector<std::string>{"p:start", "c:start", "q:start"}));
}

TEST_F(SceneLoading, TemplatesAreInactiveUntilClonedAndClonesRemapTheirOwnReferences) {
    ASSERT_TRUE(LoadSceneText(world, kEveryKind).Ok());
    Templates& templates = world.Get<Templates>();
    SceneObject* coin = templates.Find("Coin");
    ASSERT_TRUE(coin);
    EXPECT_FALSE(coin->ActiveInHierarchy());
    EXPECT_FALSE(coin->GetComponent<ZooSpinner>()->Created())
        << "a template's components never run";

    SceneObject* first = templates.Instantiate("Coin");
    SceneObject* second = templates.Instantiate("Coin", world.FindByPath("/Zoo"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->ActiveInHierarchy());
    auto* spin = second->GetComponent<ZooSpinner>();
    EXPECT_TRUE(spin->Created());
    // The authored path /[Templates]/Coin/Blade lies inside the copied tree, so each clone must
    // point to its own Blade. The counter's path, /Targets/A, lies outside it and is kept as it
    // is.
    EXPECT_EQ(spin->blade.Get(), second->Find("Blade")) << "inside the template: the clone's own";
    EXPECT_EQ(first->GetComponent<ZooSpinner>()->blade.Get(), first->Find("Blade"));
    EXPECT_EQ(spin->counter.Get(), world.FindByPath("/Targets/A")->GetComponent<ZooTarget>())
        << "outside the template: the same object";
    EXPECT_EQ(templates.Instantiate("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("no template named 'Nope'"));

    // The scene's templates go with the scene.
    world.Scenes().Register("Other", [](World&) { return true; });
    world.Scenes().LoadSceneNow("Other");
    Step();
    EXPECT_EQ(templates.Find("Coin"), nullptr);
}

TEST_F(SceneLoading, IncludedFilesBuildInPlaceAndMayBeReferredTo) {
    ScratchDir dir;
    dir.Write("levels/level1.json", R"({
        "objects": [{"name": "Level1", "active": false, "children": [
            {"name": "Start", "components": [{"type": "ZooTarget"}]},
            {"include": "parts/door.json"}]}],
        "templates": [{"name": "Crate"}]})");
    // The include path "parts/door.json" is relative to the folder of level1.json, not to that of
    // Main.json. References are different: even in an included file they are full paths in the
    // finished scene, starting with /Levels.
    dir.Write("levels/parts/door.json", R"({"objects": [{"name": "Door",
        "components": [{"type": "ZooSpinner", "fields": {"counter": "/Levels/Level1/Start"}}]}]})");
    // Manager comes before Levels and refers to objects that do not exist yet when it is reached,
    // so references can only be resolved once the included files are built.
    const auto scene = dir.Write("Main.json", R"({"objects": [
        {"name": "Manager", "components": [{"type": "FieldZoo", "fields": {
            "target": "/Levels/Level1/Start", "other": "/Levels/Level1/Door"}}]},
        {"name": "Levels", "children": [{"include": "levels/level1.json"}]}]})");

    const LoadResult r = LoadSceneFile(world, scene);
    ASSERT_TRUE(r.Ok()) << r.Report();
    auto* start = world.FindByPath("/Levels/Level1/Start");
    ASSERT_TRUE(start);
    // Level1 is inactive and so is everything under it, yet paths and references still reach these
    // objects.
    EXPECT_FALSE(start->ActiveInHierarchy());
    EXPECT_EQ(world.FindByPath("/Manager")->GetComponent<FieldZoo>()->target.Get(),
              start->GetComponent<ZooTarget>());
    EXPECT_EQ(world.FindByPath("/Levels/Level1/Door")->GetComponent<ZooSpinner>()->counter.Get(),
              start->GetComponent<ZooTarget>());
    EXPECT_TRUE(world.Get<Templates>().Find("Crate")) << "an included file's templates join in";
}

TEST_F(SceneLoading, SharedTemplatesOutliveScenesAndScenesReferToThem) {
    ScratchDir dir;
    // GemSpinner refers to Gem, another template of the same file.
    dir.Write("templates/pickups.json", R"({"templates": [
        {"name": "Gem", "components": [{"type": "ZooTarget"}]},
        {"name": "GemSpinner", "components": [{"type": "ZooSpinner",
            "fields": {"blade": "/[Templates]/Gem"}}]}]})");
    SceneLoader loader(world);
    const LoadResult shared = loader.LoadTemplateFolder(dir.Path() / "templates");
    ASSERT_TRUE(shared.Ok()) << shared.Report();

    const std::string scene = R"({"objects": [{"name": "Spawner", "components": [
        {"type": "FieldZoo", "fields": {"other": "/[Templates]/Gem",
                                        "target": "/[Templates]/Gem"}}]}]})";
    // The builder captures the scene text by reference, so the string must outlive both loads. Its
    // result, whether the text loaded, decides whether the scene counts as loaded.
    world.Scenes().Register("Game", [&](World& w) { return LoadSceneText(w, scene).Ok(); });
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Game"));
    auto* zoo = world.FindByPath("/Spawner")->GetComponent<FieldZoo>();
    EXPECT_EQ(zoo->other.Get(), world.Get<Templates>().Find("Gem"));

    // Loading the same scene again replaces the Spawner, so the pointer zoo must not be used after
    // this; the check below looks the object up afresh.
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Game"));
    Step();
    ASSERT_TRUE(world.Get<Templates>().Find("Gem")) << "shared templates stay";
    EXPECT_EQ(world.FindByPath("/Spawner")->GetComponent<FieldZoo>()->target.Get(),
              world.Get<Templates>().Find("Gem")->GetComponent<ZooTarget>());
    // The written scene has no "templates" key at all, not just an empty list.
    EXPECT_EQ(WriteSceneJson(world).count("templates"), 0u)
        << "shared templates are not the scene's";
}

}  // namespace
