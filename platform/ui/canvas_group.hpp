#pragma once
// CanvasGroup: settings for a whole UI subtree. `alpha` multiplies the alpha of every graphic
// below (clamped to 0..1 when read); `interactable` false makes every selectable below refuse
// input; `blocksRaycasts` false lets the pointer pass through every graphic below to what lies
// behind. Groups combine down the tree (alphas multiply; any "no" wins) unless a group sets
// `ignoreParentGroups`, which starts afresh from it. A disabled group has no effect.
//
// Lifecycle: a component with authored fields, which the UI reads as they are at every draw and
// hit test; enabling or disabling a group changes the UI's draw list.
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float Alpha() const;
    void SetAlpha(float value);  // stored clamped to 0..1

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(CanvasGroup, (), (alpha, interactable, blocksRaycasts, ignoreParentGroups),
                         (), ())
};

// The combined effect of the groups on `object` and above it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);
// Applies the enabled groups of one object to the state inherited from its parent.
GroupState ApplyGroups(const SceneObject& object, GroupState inherited);

}  // namespace engine
