// The material swapper that levels dress characters with, and the wardrobe camera's aim.
#include <string>

#include <glm/glm.hpp>

#include "game/economy/change_texture.hpp"
#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/render/shape_renderer.hpp"
#include "support/world_fixture.hpp"

namespace {

// The scene text below refers to these by name, so the constructor loads this list first. None has
// a texture, because the tests compare names alone.
const char* const kMaterials = R"({"assets": [
  {"kind": "material", "name": "Skin"}, {"kind": "material", "name": "Dress"},
  {"kind": "material", "name": "Hair"}, {"kind": "material", "name": "Red"},
  {"kind": "material", "name": "Blue"}, {"kind": "material", "name": "Bald"},
  {"kind": "material", "name": "Collar"}]})";

// Mum: a body of three slots (skin, dress, hair) and a collar of one; Girl shares the dress.
// Dress 0 puts Red on the body's dress slot; dress 1 puts Blue there, Bald on the hair and Red
// on the collar; dress 2 names a slot past the end, an unset material and a renderer that is
// not there, beside one good change.
const char* const kScene = R"({"objects": [
  {"name": "Mum", "active": false, "components": [
    {"type": "ShapeRenderer", "fields": {"materials": [
      {"material": "Skin"}, {"material": "Dress"}, {"material": "Hair"}]}},
    {"type": "changeTexture", "fields": {"dres": [
      {"numRend": [{"Render": "/Mum", "matNum": [{"matNumber": 1, "chnagedMat": "Red"}]}]},
      {"numRend": [
        {"Render": "/Mum", "matNum": [{"matNumber": 1, "chnagedMat": "Blue"},
                                      {"matNumber": 2, "chnagedMat": "Bald"}]},
        {"Render": "/Mum/Collar", "matNum": [{"matNumber": 0, "chnagedMat": "Red"}]}]},
      {"numRend": [
        {"Render": "/Mum", "matNum": [{"matNumber": 5, "chnagedMat": "Red"},
                                      {"matNumber": 0}, {"matNumber": 2, "chnagedMat": "Skin"}]},
        {"matNum": [{"matNumber": 0, "chnagedMat": "Blue"}]}]}]}}],
   "children": [
    {"name": "Collar", "components": [
      {"type": "ShapeRenderer", "fields": {"materials": [{"material": "Collar"}]}}]}]},
  {"name": "Girl", "components": [
    {"type": "ShapeRenderer", "fields": {"materials": [{"material": "Dress"}]}}]}
]})";

// Every test starts with the materials and both characters loaded, but with Mum switched off, so
// the test itself decides when her first frame comes and what is called before it.
class ChangeTextureTest : public testing_support::WorldTest {
  protected:
    ChangeTextureTest() {
        // The loader hands back a list of errors. They are added as non-fatal failures, since a
        // fatal assertion cannot be used in a constructor.
        for (const auto& e : engine::content::LoadAssetText(world, kMaterials, "materials.json"))
            ADD_FAILURE() << e.message;
        const auto r = engine::content::LoadSceneText(world, kScene, "dress.json");
        EXPECT_TRUE(r.Ok()) << r.Report();
    }
    // The lookup also finds Mum while she is inactive, which the tests rely on to switch her on.
    engine::SceneObject& Mum() { return *world.FindByPath("/Mum"); }
    game::changeTexture& Changer() { return *Mum().GetComponent<game::changeTexture>(); }
    // The material names of a renderer's slots, joined with spaces.
    std::string Slots(const std::string& path) {
        // Expects a ShapeRenderer on the object and a material in each slot. Mum gives "Skin Dress
        // Hair" before any dress is put on, so one comparison checks the order and the number of
        // slots together.
        std::string out;
        for (const auto& m :
             world.FindByPath(path)->GetComponent<engine::ShapeRenderer>()->SharedMaterials())
            out += (out.empty() ? "" : " ") + m->name;
        return out;
    }
};

TEST_F(ChangeTextureTest, EachDressPutsItsMaterialsIntoTheirSlotsOfTheCurrentList) {
    Mum().SetActive(true);
    // The first step runs the component's start, which puts on dress 1 without a call from the
    // test.
    Step();
    EXPECT_EQ(Slots("/Mum"), "Skin Blue Bald") << "dress 1 before the first frame";
    EXPECT_EQ(Slots("/Mum/Collar"), "Red");
    EXPECT_EQ(Slots("/Girl"), "Dress") << "a shared material itself is not changed";

    // Dress 0 names slot 1 alone. From "Skin Blue Bald" it gives "Skin Red Bald", and the collar
    // stays Red from dress 1, so changing dress does not first restore the original materials.
    Changer().dressIs(0);
    EXPECT_EQ(Slots("/Mum"), "Skin Red Bald") << "a slot the dress does not name keeps what it had";
    EXPECT_EQ(Slots("/Mum/Collar"), "Red");
    // The copy holds all three slots although the dress changes one, because the renderer's list
    // is replaced as a whole. The assertion guards the index on the next check.
    ASSERT_EQ(Changer().dres[0].numRend[0].mat.size(), 3u);
    EXPECT_EQ(Changer().dres[0].numRend[0].mat[1]->name, "Red") << "the working copy";

    Changer().dressIs(7);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/Mum has no dress 7 (3 dress entries)"));
    EXPECT_EQ(Slots("/Mum"), "Skin Red Bald");
}

TEST_F(ChangeTextureTest, WhatADressCannotPutOnIsLoggedAndTheRestStillHappens) {
    Mum().SetActive(true);
    Step();
    // Starting from "Skin Blue Bald", slot 5 is refused, slot 0 keeps Skin because its change has
    // no material, and slot 2 still receives Skin. One bad entry must not end the loop over the
    // others.
    Changer().dressIs(2);
    EXPECT_EQ(Slots("/Mum"), "Skin Blue Skin");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "into slot 5 of /Mum (3 slots)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "material \"\" into slot 0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "names a renderer that is not there"));
}

TEST_F(ChangeTextureTest, ADressPutOnBeforeTheFirstFrameIsNotUndoneByTheStartDress) {
    // The level set-up switches a character on and dresses it in the same step.
    Mum().SetActive(true);
    // Start has not run yet at this call. If it still put on dress 1 afterwards, the hair would
    // become Bald and the collar Red, so those two slots show whether it held back.
    Changer().dressIs(0);
    Step(2);
    EXPECT_EQ(Slots("/Mum"), "Skin Red Hair");
    EXPECT_EQ(Slots("/Mum/Collar"), "Collar");
}

// A suite of its own, so that the camera test gets an empty world without the dress scene.
class InAppCameraTest : public testing_support::WorldTest {};

TEST_F(InAppCameraTest, TurnsToLookAtItsPointAfterEveryFrame) {
    const auto r = engine::content::LoadSceneText(world, R"({"objects": [
      {"name": "Point", "transform": {"position": [0, 1, 5]}},
      {"name": "View", "transform": {"position": [3, 2, 0]},
       "components": [{"type": "InAppCamera", "fields": {"Player": "/Point"}}]}]})");
    ASSERT_TRUE(r.Ok()) << r.Report();
    engine::Transform& view = world.FindByPath("/View")->GetTransform();
    engine::Transform& point = world.FindByPath("/Point")->GetTransform();
    // The first target is where the point already stands. The second lies on the other side of the
    // camera, so an aim that was taken once at the start would fail there.
    for (const glm::vec3 at : {glm::vec3(0, 1, 5), glm::vec3(-2, 0, -4)}) {
        point.SetPosition(at);
        world.Step(1.0f / 60.0f);
        const glm::vec3 towards = glm::normalize(at - view.Position());
        // For unit vectors the dot product is the cosine of the angle between them, so 0.9999
        // allows an error of about 0.8 degrees.
        EXPECT_GT(glm::dot(view.Forward(), towards), 0.9999f);
    }
}

}  // namespace
