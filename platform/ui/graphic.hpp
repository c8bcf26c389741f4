#pragma once
// Graphic: the base of every UI element that is drawn — Image and Text. It has a colour (alpha
// included) and says whether it takes pointer hits (`raycastTarget`). A graphic is drawn and hit
// only while it is enabled on an active object under an enabled canvas, and only if its object
// has a RectTransform, which gives its rectangle. Its colour and raycastTarget may be written
// directly: the draw list and hit tests read them as they are.
//
// Lifecycle: a component base (not creatable by name); Image and Text are. While it is enabled
// on an active object it is listed with the World's Canvases service, and enabling or disabling
// it changes the draw list. A subclass that overrides OnEnable or OnDisable calls these.
#include <boost/describe/class.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/canvases.hpp"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
    float Alpha() const;  // colour alpha clamped to 0..1
    void SetAlpha(float alpha);
    // The alpha it is drawn with: its own times its canvas groups'.
    float EffectiveAlpha() const;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;  // the root canvas it is drawn on, or null

    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(Graphic, (), (color, raycastTarget), (), ())

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

  private:
    friend class Canvases;
    Canvases::ListPlace listed_;
};

}  // namespace engine
