#pragma once
// Inapp_Impletent: dresses a level's player character in what the wardrobe stored. Before its
// first frame it puts the worn dress ("DressTextureID"), headphone ("HeadphoneTextureID", main
// and emission texture) and wristwatch ("WristWatchTextureID") onto the character's shared
// materials, and shows the headphones and the watch when "HeadPhone" and "WristWatch" are 1. The
// texture arrays are in the order of the wardrobe's item lists. A stored index that names no
// entry of its array puts on entry 0, with a warning; an empty array or an unset material leaves
// that material as it is.
//
// Lifecycle: a component on the level's character, owned by its scene object.
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/content/material.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class Inapp_Impletent : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> HeadPhone;
    engine::Ref<engine::SceneObject> Wrist_Watch;
    std::vector<engine::Asset<engine::Texture>> PlayerText;
    std::vector<engine::Asset<engine::Texture>> HeadPhoneTexture;
    std::vector<engine::Asset<engine::Texture>> WatchesTexture;
    engine::Asset<engine::Material> MainMeterial;
    engine::Asset<engine::Material> HeadPhoneMaterial;
    engine::Asset<engine::Material> WatchesMaterials;

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(Inapp_Impletent, (),
                         (HeadPhone, Wrist_Watch, PlayerText, HeadPhoneTexture, WatchesTexture,
                          MainMeterial, HeadPhoneMaterial, WatchesMaterials),
                         (), ())
};

}  // namespace game
