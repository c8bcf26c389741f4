// Shared materials: one instance per material asset that every renderer naming it draws, changed
// at run time for all of them and for the scenes loaded later; a renderer's own copies; slots
// assigned from code.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/content/asset_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/materials.hpp"
#include "platform/render/shape_renderer.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

class SharedMaterials : public testing_support::WorldTest {
  protected:
    SharedMaterials() {
        const auto errors = content::LoadAssetText(world, R"({"assets": [
            {"kind": "texture", "name": "Plain", "file": "textures/plain.png"},
            {"kind": "texture", "name": "Floral", "file": "textures/floral.png"},
            {"kind": "material", "name": "Dress", "color": [1, 0.9, 0.9, 1], "texture": "Plain"},
            {"kind": "material", "name": "Headphone", "emission": [0.3, 0.3, 0.3]},
            {"kind": "material", "name": "Skin", "color": [0.9, 0.7, 0.6, 1]}
        ]})");
        EXPECT_TRUE(errors.empty()) << content::FormatErrors(errors);
    }

    // Loads a scene of characters: each named object carries a capsule whose slots are given.
    ShapeRenderer& Load(const std::string& name, const std::string& slots) {
        const std::string text = R"({"objects": [{"name": ")" + name +
                                 R"(", "components": [{"type": "ShapeRenderer", "fields": {
            "shape": "Capsule", "materials": )" +
                                 slots + "}}]}]}";
        const auto result = content::LoadSceneText(world, text);
        EXPECT_TRUE(result.Ok()) << result.Report();
        return *world.FindByPath("/" + name)->GetComponent<ShapeRenderer>();
    }

    Asset<Texture> TextureAsset(const char* name) {
        return world.Get<Assets>().Find<Texture>(name);
    }
};

TEST_F(SharedMaterials, ADressChangeIsSeenByEveryRendererThatSharesTheMaterialForTheRun) {
    ShapeRenderer& mum = Load("Mum", R"([{"material": "Dress"}, {"material": "Skin"}])");
    ShapeRenderer& girl = Load("Girl", R"([{"material": "Dress"}])");
    ShapeRenderer& dad = Load("Dad", R"([{"color": [0.2, 0.3, 0.8, 1]}])");
    ASSERT_EQ(mum.MaterialCount(), 2u);
    EXPECT_EQ(mum.SharedMaterial(0), girl.SharedMaterial(0)) << "one instance for the asset";
    EXPECT_EQ(mum.SharedMaterial(0)->mainTexture->file, "textures/plain.png");
    EXPECT_EQ(mum.SharedMaterial(0)->color, glm::vec4(1, 0.9f, 0.9f, 1));

    // The wardrobe puts a dress on through the asset, by property name.
    auto& materials = world.Get<Materials>();
    const Asset<Material> dress = world.Get<Assets>().Find<Material>("Dress");
    ASSERT_TRUE(materials.Shared(dress)->SetTexture("_MainTex", TextureAsset("Floral")));
    auto headphone = materials.Shared("Headphone");
    ASSERT_TRUE(headphone->SetTexture("_EmissionMap", TextureAsset("Floral")));
    EXPECT_FALSE(headphone->SetTexture("_BumpMap", TextureAsset("Plain")))
        << "a property the material has no texture for";
    EXPECT_FALSE(headphone->GetTexture("_BumpMap"));
    EXPECT_EQ(headphone->GetTexture("_EmissionMap")->file, "textures/floral.png");
    EXPECT_FALSE(headphone->GetTexture("_MainTex"));

    EXPECT_EQ(mum.SharedMaterial(0)->mainTexture->file, "textures/floral.png");
    EXPECT_EQ(girl.SharedMaterial(0)->mainTexture->file, "textures/floral.png");
    EXPECT_FALSE(dad.SharedMaterial(0)->mainTexture) << "a look of its own is not shared";
    EXPECT_NE(mum.SharedMaterial(1), mum.SharedMaterial(0));

    // The next level's scene finds the dress still on.
    for (auto* o : {&mum, &girl, &dad})
        world.Destroy(o->Object());
    Step();
    ShapeRenderer& later = Load("Mum", R"([{"material": "Dress"}])");
    EXPECT_EQ(later.SharedMaterial(0)->mainTexture->file, "textures/floral.png");
}

TEST_F(SharedMaterials, ARenderersOwnMaterialChangesThatRendererAlone) {
    ShapeRenderer& mum = Load("Mum", R"([{"material": "Dress"}, {"material": "Skin"}])");
    ShapeRenderer& girl = Load("Girl", R"([{"material": "Dress"}])");
    const auto shared = girl.SharedMaterial(0);

    MaterialInstance& own = mum.GetMaterial(0);
    own.color = {0, 1, 0, 1};
    EXPECT_EQ(&mum.GetMaterial(0), &own) << "made once";
    EXPECT_EQ(mum.SharedMaterial(0).get(), &own);
    EXPECT_EQ(own.mainTexture->file, "textures/plain.png") << "a copy of the shared look";
    EXPECT_EQ(girl.SharedMaterial(0), shared);
    EXPECT_EQ(shared->color, glm::vec4(1, 0.9f, 0.9f, 1));
    // Later changes of the shared material no longer reach the copy.
    shared->SetTexture("_MainTex", TextureAsset("Floral"));
    EXPECT_EQ(own.mainTexture->file, "textures/plain.png");

    // A clone shares what is shared and gets its own copy of what was the source's own.
    ShapeRenderer& twin = *world.Clone(mum.Object()).GetComponent<ShapeRenderer>();
    EXPECT_EQ(twin.SharedMaterial(1), mum.SharedMaterial(1));
    EXPECT_NE(twin.SharedMaterial(0), mum.SharedMaterial(0));
    EXPECT_EQ(twin.SharedMaterial(0)->color, glm::vec4(0, 1, 0, 1));
    twin.GetMaterial(0).color = {1, 0, 0, 1};
    EXPECT_EQ(own.color, glm::vec4(0, 1, 0, 1));
}

TEST_F(SharedMaterials, CodePutsMaterialsIntoSlotsAndRefusesWhatIsNoSlotOrNoMaterial) {
    ShapeRenderer& mum = Load("Mum", R"([{"color": [1, 0, 0, 1]}, {"material": "Skin"}])");
    const Asset<Material> dress = world.Get<Assets>().Find<Material>("Dress");
    auto& materials = world.Get<Materials>();

    // A dress entry: copy the list, put the new material into its slot, give the list back.
    ShapeRenderer::MaterialList list = mum.SharedMaterials();
    list[0] = materials.Shared(dress);
    mum.SetSharedMaterials(list);
    EXPECT_EQ(mum.SharedMaterial(0), materials.Shared(dress));
    mum.SetSharedMaterial(1, dress);
    EXPECT_EQ(mum.SharedMaterial(1), materials.Shared(dress));
    // A slot taken back from an own copy is shared again.
    mum.GetMaterial(1).color = {0, 0, 1, 1};
    mum.SetSharedMaterial(1, materials.Shared("Skin"));
    mum.GetMaterial(1).color = {0, 0, 0, 1};
    EXPECT_EQ(materials.Shared("Skin")->color, glm::vec4(0.9f, 0.7f, 0.6f, 1));

    EXPECT_THROW(mum.SetSharedMaterial(2, dress), std::out_of_range);
    EXPECT_THROW(mum.GetMaterial(2), std::out_of_range);
    EXPECT_THROW(mum.SetSharedMaterial(0, Asset<Material>()), std::invalid_argument);
    EXPECT_THROW(mum.SetSharedMaterials({nullptr}), std::invalid_argument);
    EXPECT_EQ(mum.MaterialCount(), 2u) << "a refused list changes nothing";
    EXPECT_EQ(mum.SharedMaterial(2), nullptr);

    // A renderer without slots draws white until code colours it.
    ShapeRenderer& bare = Load("Bare", "[]");
    EXPECT_EQ(bare.MaterialCount(), 0u);
    bare.SetColor({1, 0, 0, 1});
    ASSERT_EQ(bare.MaterialCount(), 1u);
    EXPECT_EQ(bare.SharedMaterial(0)->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(SharedMaterials, AMaterialNamingNoTextureAssetIsLoggedOnceAndDrawsWithout) {
    content::LoadAssetText(world, R"({"assets": [
        {"kind": "material", "name": "Curtain", "texture": "Lace", "emissionMap": "Plain"}]})");
    ShapeRenderer& a = Load("A", R"([{"material": "Curtain"}])");
    ShapeRenderer& b = Load("B", R"([{"material": "Curtain"}])");
    EXPECT_FALSE(a.SharedMaterial(0)->mainTexture);
    EXPECT_EQ(b.SharedMaterial(0)->emissionMap->file, "textures/plain.png");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "material 'Curtain': its texture 'Lace'"));
    EXPECT_EQ(world.Get<Materials>().Shared("Velvet"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no material asset named 'Velvet'"));
}

}  // namespace
}  // namespace engine
