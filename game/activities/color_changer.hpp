#pragma once
// ColorChanger: a colour pulse that marks what to use next (a drag target's parts, say). Each
// time it is enabled it takes its renderer's own material and that material's current colour
// (`originalColor`), and loops for ever: fade to `targetColor` over `colorChangeSpeed` seconds,
// fade back, and so on, each fade ending on its colour exactly. Disabling it stops the pulse
// where it is (enabling it again starts from the colour of that moment); removing it puts the
// colour it started from back, so a placed object loses its highlight.
//
// Lifecycle: a component on an object with a ShapeRenderer (without one it does nothing). Its
// routine runs while it is enabled on an active object.
#include <boost/describe/class.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.hpp"

namespace engine {
class ShapeRenderer;
}

namespace game {

class ColorChanger : public engine::Component {
  public:
    float colorChangeSpeed = 1.0f;
    glm::vec4 targetColor{0.0f, 1.0f, 0.0f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const glm::vec4& OriginalColor() const { return originalColor; }

  private:
    engine::Routine ChangeColorLoop();
    engine::Routine ChangeColor(glm::vec4 fromColor, glm::vec4 toColor);
    void SetColor(const glm::vec4& color);

    engine::Ref<engine::ShapeRenderer> material;  // the renderer whose own material pulses
    glm::vec4 originalColor{1.0f};
    engine::RoutineHandle loop_;

    BOOST_DESCRIBE_CLASS(ColorChanger, (), (colorChangeSpeed, targetColor), (), ())
};

}  // namespace game
