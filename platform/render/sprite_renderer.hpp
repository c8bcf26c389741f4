#pragma once
// SpriteRenderer: shows a Sprite in the world as a flat quad in its object's local XY plane,
// facing the object's -Z (towards a camera that looks along +Z at it), centred on the object.
// Its size in world units is the sprite's pixel size divided by its pixels per unit, times the
// object's scale. The colour (alpha included) multiplies the sprite's own tint.
//
// Lifecycle: a component with authored fields only; nothing happens per frame. While it is
// enabled on an active object it is listed with the World's Renderers service, which the window
// draws from.
#include <boost/describe/class.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/render/renderers.hpp"
#include "platform/ui/sprite.hpp"

namespace engine {

class SpriteRenderer : public Component {
  public:
    Asset<Sprite> sprite;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // among sprites at the same depth, higher draws later (on top)

    float Alpha() const;  // colour alpha clamped to 0..1
    void SetAlpha(float alpha);
    // Colour × the sprite's tint, each part clamped to 0..1.
    glm::vec4 FinalColor() const;
    // Width and height in local units (before the object's scale); zero without a sprite.
    glm::vec2 LocalSize() const;

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(SpriteRenderer, (), (sprite, color, flipX, flipY, sortingOrder), (), ())

  private:
    friend class Renderers;
    RenderListPlace listed_;
};

}  // namespace engine
