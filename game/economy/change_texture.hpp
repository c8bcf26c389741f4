#pragma once
// changeTexture: a general material swapper that levels use to change what a character (or a
// pet) wears. Each dress entry of `dres` lists renderers, and for each renderer the material
// slots to change and the material to put in each. dressIs(x) puts on dress entry x: for each of
// its renderers it copies the renderer's current material list into `mat`, puts every changed
// material into its slot and gives the renderer the changed list.
//
// Before its first frame it puts on dress entry 1, unless something dressed the character
// earlier (the level set-up dresses a character as it switches it on, before the character's
// first frame): that dress stays on. A changer without an entry 1 does nothing then.
//
// An entry that cannot be put on is logged and skipped, and the rest still happens: a dress
// number that names no entry, a renderer entry without a renderer, a slot past the end of the
// renderer's list, an unset material.
//
// Lifecycle: a component owned by its scene object. The renderers are other objects' components,
// named by weak references.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/render/shape_renderer.hpp"

namespace game {

class changeTexture : public engine::Component {
  public:
    // One slot of a renderer and the material to put there.
    struct materialNumber {
        int matNumber = 0;
        engine::Asset<engine::Material> chnagedMat;
        BOOST_DESCRIBE_CLASS(materialNumber, (), (matNumber, chnagedMat), (), ())
    };
    // One renderer of a dress and its changed slots. `mat` is the working copy of the renderer's
    // material list, filled by dressIs.
    struct RendererEntry {
        engine::Ref<engine::ShapeRenderer> Render;
        engine::ShapeRenderer::MaterialList mat;  // not authored
        std::vector<materialNumber> matNum;
        BOOST_DESCRIBE_CLASS(RendererEntry, (), (Render, matNum), (), ())
    };
    // One dress: the renderers it changes.
    struct DressEntry {
        std::vector<RendererEntry> numRend;
        BOOST_DESCRIBE_CLASS(DressEntry, (), (numRend), (), ())
    };

    std::vector<DressEntry> dres;

    // Puts on dress entry x.
    void dressIs(int x);

    // The dress number last asked for through dressIs (-1 before the first), also when there was
    // no such entry to put on. Not authored.
    int dressIndex = -1;

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(changeTexture, (), (dres, dressIs), (), ())
};

}  // namespace game
