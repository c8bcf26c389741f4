/*
 * Feeds broken scenes to the scene loader and checks that each mistake is reported at its exact
 * place and that the world stays empty. A table holds the cases with one mistake each, and one
 * parameterised test runs through it, matching messages and places with HasError. Separate tests
 * below cover what a single text cannot show: several errors in one load, includes between files
 * on disk, and the limits on objects, errors, includes and included bytes. The rows depend on the
 * assets the fixture puts in the world, such as the clip "Walk".
 */
#include <nlohmann/json.hpp>

#include "content_fixture.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/world.hpp"

using namespace engine;
using namespace engine::content;
using namespace content_test;

namespace {

// One row of the table: a broken text and the error it must give. The last three parts default to
// empty, so a row can stop after the place when the object, component and field are not worth
// checking or do not apply.
struct Broken {
    Broken(const char* what, std::string text, std::string message, std::string place,
           std::string object = {}, std::string component = {}, std::string field = {})
        : what(what),
          text(std::move(text)),
          message(std::move(message)),
          place(std::move(place)),
          object(std::move(object)),
          component(std::move(component)),
          field(std::move(field)) {}
    // Becomes the test's name once its punctuation and spaces are replaced, so two rows must still
    // differ after that. It is a bare pointer, so give it a string literal, which outlives the
    // copies of the row.
    const char* what;
    std::string text;
    // The error expected: a part of its message, then its place, object, component and field
    // (each checked when not empty).
    std::string message, place, object, component, field;
};

// One object "/A" with a FieldZoo whose fields are `fields`, beside "/T" with a ZooTarget.
std::string Zoo(const std::string& fields) {
    // The text is pasted in unescaped, so `fields` must be a whole JSON object, braces included.
    // "T" comes first to make "A" object 1, which the places built from kF count on. Swapping the
    // two would move every such place.
    return R"({"objects": [{"name": "T", "components": [{"type": "ZooTarget"}]},
        {"name": "A", "components": [{"type": "FieldZoo", "fields": )" +
           fields + "}]}]}";
}
// Where Zoo puts the fields of "/A": second object, first component. It must stay above kBroken,
// because both are initialised at run time in the order they are written and the rows read this
// string.
const std::string kF = "/objects/1/components/0/fields";

// Gives brackets nested `levels` deep and properly closed, so that depth is the only thing wrong
// with the JSON. With a limit of 128, the bracket in column 129 is the first one too many,
// whatever the total.
std::string Deep(int levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

const Broken kBroken[] = {
    {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", "malformed JSON",
     "line 2, column 16"},
    {"nesting too deep", Deep(500), "nesting deeper than 128 levels", "line 1, column 129"},
    {"not an object", "[]", "expected a file object", "/"},
    {"unknown top-level key", R"({"objekts": []})", "unknown key 'objekts'", "/objekts"},
    {"objects not an array", R"({"objects": {}})", "expected an array of objects", "/objects"},
    {"object without a name", R"({"objects": [{"tag": "x"}]})", "needs a \"name\"", "/objects/0"},
    {"name with a slash", R"({"objects": [{"name": "a/b"}]})", "without '/'", "/objects/0/name"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key 'colour'",
     "/objects/0/colour", "/A"},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", "layer 0..31",
     "/objects/0/layer", "/A"},
    {"tag not a string", R"({"objects": [{"name": "A", "tag": 3}]})", "expected a tag string",
     "/objects/0/tag", "/A"},
    {"short position",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "transform": {"position": [1, 2]}}]}]})",
     "expected [x, y, z]", "/objects/0/children/0/transform/position", "/A/B"},
    {"component not an object", R"({"objects": [{"name": "A", "components": ["FieldZoo"]}]})",
     "expected a component", "/objects/0/components/0", "/A"},
    {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "unknown component type 'Nope'", "/objects/0/components/0/type", "/A"},
    {"unknown component key",
     R"({"objects": [{"name": "A", "components": [{"type": "ZooTarget", "field": {}}]}]})",
     "unknown key 'field' of a component", "/objects/0/components/0/field", "/A", "ZooTarget"},
    {"unknown field", Zoo(R"({"sped": 2})"), "unknown field 'sped' of FieldZoo", kF + "/sped", "/A",
     "FieldZoo", "sped"},
    {"string for an integer", Zoo(R"({"count": "three"})"), "expected an integer, got a string",
     kF + "/count", "/A", "FieldZoo", "count"},
    {"fraction for an integer", Zoo(R"({"count": 1.5})"), "expected an integer", kF + "/count"},
    {"integer out of range", Zoo(R"({"small": 300})"), "300 is out of range (-128..127)",
     kF + "/small"},
    {"float out of range", Zoo(R"({"speed": 1e300})"), "out of range for a float", kF + "/speed"},
    {"unknown enum value", Zoo(R"({"mood": "Sad"})"),
     "unknown Mood value 'Sad' (one of: Calm, Happy, Angry)", kF + "/mood", "/A", "FieldZoo",
     "mood"},
    {"nested record error", Zoo(R"({"route": [{}, {"at": [1, 2]}]})"), "array of 3 numbers",
     kF + "/route/1/at", "/A", "FieldZoo", "route[1].at"},
    {"unknown nested field", Zoo(R"({"leg": {"to": {"wiat": 1}}})"),
     "unknown field 'wiat' of Waypoint", kF + "/leg/to/wiat", "/A", "FieldZoo", "leg.to.wiat"},
    {"path that names no object", Zoo(R"({"target": "/Nobody"})"),
     "there is no root object 'Nobody'", kF + "/target", "/A", "FieldZoo", "target"},
    {"path that misses a child", Zoo(R"({"other": "/T/Arm"})"), "'/T' has no child 'Arm'",
     kF + "/other"},
    {"object without the field's component", Zoo(R"({"target": "/A"})"),
     "'/A' has no ZooTarget component", kF + "/target", "/A", "FieldZoo", "target"},
    {"relative path", Zoo(R"({"other": "T"})"), "expected an absolute object path", kF + "/other"},
    {"empty name in a path", Zoo(R"({"other": "//T"})"), "empty object name", kF + "/other"},
    {"the templates folder itself", Zoo(R"({"other": "/[Templates]"})"), "templates folder itself",
     kF + "/other"},
    {"a template that is neither here nor shared", Zoo(R"({"target": "/[Templates]/Gem"})"),
     "'/[Templates]' has no child 'Gem'", kF + "/target", "/A", "FieldZoo", "target"},
    {"ambiguous path",
     R"({"objects": [{"name": "T"}, {"name": "T"},
        {"name": "A", "components": [{"type": "FieldZoo", "fields": {"other": "/T"}}]}]})",
     "ambiguous: 2 objects are named 'T'", "/objects/2/components/0/fields/other"},
    {"unknown asset", Zoo(R"({"clip": "Fly"})"), "unknown testClip asset 'Fly'", kF + "/clip", "/A",
     "FieldZoo", "clip"},
    {"asset of the wrong kind", Zoo(R"({"look": "Walk"})"), "unknown material asset 'Walk'",
     kF + "/look"},
    {"type content cannot set", Zoo(R"({"notAuthorable": {}})"), "cannot be set from content",
     kF + "/notAuthorable", "/A", "FieldZoo", "notAuthorable"},
    {"event not an array", Zoo(R"({"onUse": {}})"), "expected an event", kF + "/onUse"},
    {"event with an unknown method",
     Zoo(R"({"onUse": [{"object": "/T", "component": "ZooTarget", "method": "Jump"}]})"),
     "ZooTarget has no public method 'Jump'", kF + "/onUse/0/method", "/A", "FieldZoo",
     "onUse[0].method"},
    {"event with an unknown component",
     Zoo(R"({"onUse": [{"object": "/T", "component": "Nope", "method": "Hit"}]})"),
     "unknown component type 'Nope'", kF + "/onUse/0/component"},
    {"event argument of the wrong kind",
     Zoo(R"({"onUse": [{"object": "/T", "component": "ZooTarget", "method": "Count",
                        "argument": "four"}]})"),
     "ZooTarget.Count takes an integer, got a string", kF + "/onUse/0/argument"},
    {"event argument for a method without one",
     Zoo(R"({"onUse": [{"object": "/T", "component": "ZooTarget", "method": "Hit",
                        "argument": 1}]})"),
     "takes no argument", kF + "/onUse/0/argument"},
    {"event argument missing",
     Zoo(R"({"onUse": [{"object": "/T", "component": "ZooTarget", "method": "Say"}]})"),
     "ZooTarget.Say takes a string, got no argument", kF + "/onUse/0/argument"},
    {"event target without the component",
     Zoo(R"({"onUse": [{"object": "/A", "component": "ZooTarget", "method": "Hit"}]})"),
     "'/A' has no ZooTarget component", kF + "/onUse/0/object", "/A", "FieldZoo",
     "onUse[0].object"},
    {"event object argument naming no object",
     Zoo(R"({"onUse": [{"object": "/T", "component": "ZooTarget", "method": "Pick",
                        "argument": "/Gone"}]})"),
     "no root object 'Gone'", kF + "/onUse/0/argument"},
    {"event call with an unknown key",
     Zoo(R"({"onUse": [{"object": "/T", "component": "ZooTarget", "method": "Hit", "arg": 1}]})"),
     "unknown key 'arg' of an event call", kF + "/onUse/0/arg"},
    {"include in a text without a folder", R"({"objects": [{"include": "level.json"}]})",
     "loaded without a folder", "/objects/0/include"},
    {"include with other keys", R"({"objects": [{"include": "level.json", "name": "X"}]})",
     "only the key \"include\"", "/objects/0"},
    {"the templates folder name for a root", R"({"objects": [{"name": "[Templates]"}]})",
     "kept for templates", "/objects/0/name"},
    {"two templates of one name", R"({"templates": [{"name": "C"}, {"name": "C"}]})",
     "a second template named 'C'", "/templates/1", "/[Templates]/C"},
    {"include in a templates list", R"({"templates": [{"include": "t.json"}]})",
     "cannot include files", "/templates/0"},
};

// GoogleTest builds a new fixture for each row, so no row sees what another one loaded. The
// fixture's assets matter to the rows: "Walk" exists as a testClip, which is why asking for it as
// a material tests the kind and not just a missing name.
class BrokenScenes : public ContentTest, public ::testing::WithParamInterface<Broken> {};

// Matches on a part of the message and on the exact place, so wording around the quoted part may
// change freely while a shifted place fails the row.
TEST_P(BrokenScenes, GiveTheirLocatedErrorAndCreateNothing) {
    const Broken& b = GetParam();
    const LoadResult r = LoadSceneText(world, b.text, "broken.json");
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.roots.empty());
    // The Zoo rows hold a faultless "/T" beside the broken "/A", so this also shows that a load is
    // all or nothing: the good objects are not kept.
    EXPECT_TRUE(world.Roots().empty()) << "a scene with errors creates nothing";
    // One and the same error must match all the parts given. Other errors may stand beside it,
    // since the number is not checked here.
    EXPECT_TRUE(HasError(r.errors, b.message, b.place, b.object, b.component, b.field))
        << "expected: " << b.message << " at " << b.place << "\ngot:\n"
        << r.Report();
    // The name passed to LoadSceneText has to reach each error, including any that the row does
    // not expect.
    for (const auto& e : r.errors)
        EXPECT_EQ(e.file, "broken.json");
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name and refuses
// duplicates. "name with a slash" becomes "name_with_a_slash".
INSTANTIATE_TEST_SUITE_P(Table, BrokenScenes, ::testing::ValuesIn(kBroken), [](const auto& info) {
    std::string name = info.param.what;
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

using SceneErrors = ContentTest;

// The text has five mistakes over two objects: the type "Nope", three fields of the FieldZoo, and
// a negative layer. Finding all five shows that an unknown component does not hide the errors in
// its neighbour or in the next object.
TEST_F(SceneErrors, EveryErrorOfAFileIsReportedOnOneLineEach) {
    const LoadResult r = LoadSceneText(world, R"({"objects": [
        {"name": "A", "components": [{"type": "Nope"},
            {"type": "FieldZoo", "fields": {"count": "x", "mood": "Sad", "target": "/None"}}]},
        {"name": "B", "layer": -1}]})",
                                       "three.json");
    // Stops the test on a mismatch, because the next check indexes into the list.
    ASSERT_EQ(r.errors.size(), 5u) << r.Report();
    // Index 1 relies on the order of reporting: the unknown type, which stands earlier in the
    // text, is error 0. The line reads file, place, object, component, field and message.
    EXPECT_EQ(r.errors[1].ToString(),
              "three.json:/objects/0/components/1/fields/count: object /A, component FieldZoo, "
              "field count: expected an integer, got a string");
    // A layer belongs to the object itself, so the component and field parts are left out of the
    // line. The newline in the expected text checks that the report ends the line there.
    EXPECT_NE(r.Report().find("three.json:/objects/1/layer: object /B: expected a layer 0..31, "
                              "got -1\n"),
              std::string::npos);
}

// Two scenes are loaded: one whose includes run in a circle, and one whose five includes each fail
// for a different reason.
TEST_F(SceneErrors, IncludeProblemsNameTheIncludingPlace) {
    ScratchDir dir;
    // a.json and b.json include each other from the same place, "/objects/0/children/0/include".
    // Only the object tells the two apart: "/A" for the include in a.json and "/A/B" for the one
    // in b.json.
    dir.Write("a.json", R"({"objects": [{"name": "A", "children": [{"include": "b.json"}]}]})");
    dir.Write("b.json", R"({"objects": [{"name": "B", "children": [{"include": "a.json"}]}]})");
    dir.Write("bad.json", R"({"objects": [{"name": "Bad", "layer": "x"}]})");
    // The text breaks off after 13 characters, so the parser fails at column 14, where the next
    // token should be.
    dir.Write("sub/broken.json", "{\"objects\": [");
    const auto cycle = dir.Write("cycle.json", R"({"objects": [{"include": "a.json"}]})");
    const auto others = dir.Write("others.json", R"({"objects": [
        {"include": "missing.json"}, {"include": "../outside.json"}, {"include": "bad.json"},
        {"include": "sub/broken.json"}, {"include": "/etc/passwd"}]})");

    // Forward slashes on each platform, to match the way the message prints the chain.
    const std::string base = dir.Path().generic_string();
    LoadResult r = LoadSceneFile(world, cycle);
    // The chain begins at the loaded file and ends with a.json for the second time. The error sits
    // in b.json, whose include closes the circle.
    EXPECT_TRUE(HasError(r.errors,
                         "include cycle: " + base + "/cycle.json -> " + base + "/a.json -> " +
                             base + "/b.json -> " + base + "/a.json",
                         "/objects/0/children/0/include", "/A/B"))
        << r.Report();

    r = LoadSceneFile(world, others);
    // One error per include, so a failed include does not keep the later ones from being tried.
    EXPECT_EQ(r.errors.size(), 5u) << r.Report();
    EXPECT_TRUE(HasError(r.errors, "missing.json: file not found", "/objects/0/include"));
    EXPECT_TRUE(HasError(r.errors, "leaves the scene's folder", "/objects/1/include"));
    // A fault inside an included file is located in that file, which makes it object 0 here
    // although the include is the third entry. Problems with the include itself, as above, are
    // located in the including file.
    EXPECT_TRUE(HasError(r.errors, "expected a layer", "/objects/0/layer", "/Bad"));
    EXPECT_TRUE(HasError(r.errors, "malformed JSON", "line 1, column 14"));
    EXPECT_TRUE(HasError(r.errors, "relative to the including file", "/objects/4/include"));
    EXPECT_TRUE(world.Roots().empty());
}

// Both texts go through the same loader, so this also shows that a failed load leaves it usable
// and that its errors do not count towards the next one.
TEST_F(SceneErrors, LimitsStopRunawayInput) {
    LoadLimits limits;
    limits.maxObjects = 50;
    limits.maxErrors = 10;
    std::string many = R"({"objects": [)";
    for (int i = 0; i < 60; ++i)
        many += std::string(i ? "," : "") + R"({"name": "O"})";
    many += "]}";
    SceneLoader loader(world, limits);
    LoadResult r = loader.LoadText(many);
    // 60 objects against a limit of 50. They share one name, which is allowed as long as no path
    // refers to it.
    EXPECT_TRUE(HasError(r.errors, "more than 50 objects")) << r.Report();

    std::string wrong = R"({"objects": [)";
    // 40 objects stay under the object limit, so the error limit is the one reached.
    for (int i = 0; i < 40; ++i)
        wrong += std::string(i ? "," : "") + R"({"name": "O", "x": 1})";
    wrong += "]}";
    r = loader.LoadText(wrong);
    // Ten errors are kept, and an eleventh entry says that the list was cut short.
    EXPECT_EQ(r.errors.size(), 11u);
    EXPECT_EQ(r.errors.back().message, "too many errors; the rest are not reported");
}

TEST_F(SceneErrors, IncludesAreBoundedInNumberAndInTheBytesTheyRead) {
    ScratchDir dir;
    // Spaces between tokens mean nothing in JSON, so they make the part heavier without adding
    // objects.
    std::string objects(400, ' ');
    dir.Write("part.json", R"({"objects": [{"name": "P")" + objects + "}]}");
    std::string many = R"({"objects": [)";
    // Each include hangs under an object with its own number, so the error's object shows which
    // include went over the limit.
    for (int i = 0; i < 20; ++i)
        many += std::string(i ? "," : "") + R"({"name": "N)" + std::to_string(i) +
                R"(", "children": [{"include": "part.json"}]})";
    const auto scene = dir.Write("many.json", many + "]}");

    LoadLimits limits;
    limits.maxIncludes = 12;
    LoadResult r = SceneLoader(world, limits).LoadFile(scene);
    // Indexes 0 to 11 use up the twelve includes, so the thirteenth, under N12, fails.
    EXPECT_TRUE(HasError(r.errors, "more than 12 includes in one load",
                         "/objects/12/children/0/include", "/N12"))
        << r.Report();
    // Seven more includes follow N12. Without stopping, each could add an error of its own.
    EXPECT_EQ(r.errors.size(), 1u) << "the load stops there: " << r.Report();

    // Puts the include limit back to its default, so that the byte limit is tested alone.
    limits = {};
    limits.maxIncludedBytes = 4000;  // the part is about 420 bytes: the tenth include is too many
    r = SceneLoader(world, limits).LoadFile(scene);
    // A part is 428 bytes: nine make 3852, ten make 4280, so index 9 is the one that passes 4000.
    EXPECT_TRUE(HasError(r.errors, "includes read more than 4000 bytes in one load",
                         "/objects/9/children/0/include"))
        << r.Report();
    EXPECT_TRUE(world.Roots().empty());

    // Shows that the scene itself is valid and that the limits alone caused the errors above. It
    // has to come after the check for an empty world, because this load succeeds.
    EXPECT_TRUE(SceneLoader(world).LoadFile(scene).Ok()) << "the default limits allow it";
}

}  // namespace
