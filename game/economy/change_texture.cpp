/*
 * Changes clothes by copying a renderer's material list, editing the named slots and handing the
 * whole list back. Slots that a dress does not name keep what they had, so a second dress does not
 * undo a slot that only the first one changed.
 */
#include "game/economy/change_texture.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/materials.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(changeTexture);

void changeTexture::OnStart() {
    // The start-up dress is a default, not a request: a character with no dress 1 keeps its look
    // without a warning.
    if (dressIndex < 0 && dres.size() > 1) dressIs(1);
}

void changeTexture::dressIs(int x) {
    // Stored before the range check because OnStart reads it: with 3 entries, an early dressIs(7)
    // only logs, yet the 7 still holds off the start-up dress.
    dressIndex = x;
    engine::Log& log = GetWorld().GetLog();
    if (x < 0 || static_cast<size_t>(x) >= dres.size()) {
        log.Warning("[changeTexture] {} has no dress {} ({} dress entries).", Object().Path(), x,
                    dres.size());
        return;
    }
    auto& materials = GetWorld().Get<engine::Materials>();
    for (RendererEntry& entry : dres[x].numRend) {
        engine::ShapeRenderer* renderer = entry.Render.Get();
        if (!renderer) {
            log.Warning("[changeTexture] {}: dress {} names a renderer that is not there.",
                        Object().Path(), x);
            continue;
        }
        entry.mat = renderer->SharedMaterials();
        for (const materialNumber& change : entry.matNum) {
            const auto material = materials.Shared(change.chnagedMat);
            if (change.matNumber < 0 || static_cast<size_t>(change.matNumber) >= entry.mat.size() ||
                !material) {
                log.Warning(
                    "[changeTexture] {}: dress {} cannot put material \"{}\" into slot {} "
                    "of {} ({} slots).",
                    Object().Path(), x, change.chnagedMat.Name(), change.matNumber,
                    renderer->Object().Path(), entry.mat.size());
                continue;
            }
            entry.mat[change.matNumber] = material;
        }
        // Handed back once after all slots, so a skipped slot keeps its present material while the
        // valid changes still show.
        renderer->SetSharedMaterials(entry.mat);
    }
}

}  // namespace game
