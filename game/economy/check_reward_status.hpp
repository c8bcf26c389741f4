#pragma once
// CheckRewardStatus: swaps a permanent reward pickup for its earned item when a level starts.
// Before its first frame it reads the `ItemKey` of the LevelReward on `CheckPoint`: once that is
// earned (not 0) it shows `Reward` and takes the pickup away, otherwise it shows the pickup. A
// CheckPoint without a LevelReward, or one whose key is empty, counts as not earned.
//
// Lifecycle: a component of the level; both objects are other objects, named by Refs.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace game {

class CheckRewardStatus : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Reward;
    engine::Ref<engine::SceneObject> CheckPoint;

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(CheckRewardStatus, (), (Reward, CheckPoint), (), ())
};

}  // namespace game
