#pragma once
// Image: a UI graphic that shows a Sprite (or a flat colour without one) in its rectangle. A
// Filled image shows only the part `fillAmount` of itself — loading bars, eyelids, fill meters —
// swept by `fillMethod` from `fillOrigin`; the amount is clamped to 0..1 wherever it is read or
// set (a NaN reads as 0), so callers may overshoot freely.
//
// Lifecycle: a component with authored fields; the window draws it from them.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/core/assets.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/sprite.hpp"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    BOOST_DESCRIBE_NESTED_ENUM(Type, Simple, Sliced, Tiled, Filled)
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    BOOST_DESCRIBE_NESTED_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

    Asset<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
    // 3 left (the edge or corner the sweep starts from).
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    float FillAmount() const;
    void SetFillAmount(float amount);
    const Asset<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(Asset<Sprite> s) { sprite = std::move(s); }
    // Resizes the rectangle to the sprite's pixel size (nothing without a sprite or rectangle).
    void SetNativeSize();
    // Colour × the sprite's tint.
    glm::vec4 FinalColor() const;

    BOOST_DESCRIBE_CLASS(Image, (Graphic),
                         (sprite, type, fillMethod, fillOrigin, fillClockwise, fillAmount,
                          preserveAspect),
                         (), ())
};

}  // namespace engine
