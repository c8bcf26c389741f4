#pragma once
// Tweens of UI elements, on top of the tween engine: a RectTransform's anchored position (2D or
// 3D), and the colour or alpha of a Graphic (Image, Text) or the alpha of a CanvasGroup. Each
// tween's target is the component it changes, so killing by target works and a tween whose
// element is destroyed kills itself.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/tweens.hpp"

namespace engine {

class RectTransform;
class Graphic;
class CanvasGroup;

Tween AnchorPos(Tweens& tweens, RectTransform& rect, glm::vec2 to, float duration);
Tween AnchorPos3D(Tweens& tweens, RectTransform& rect, glm::vec3 to, float duration);
Tween ColorTo(Tweens& tweens, Graphic& graphic, glm::vec4 to, float duration);
Tween FadeTo(Tweens& tweens, Graphic& graphic, float alpha, float duration);
Tween FadeTo(Tweens& tweens, CanvasGroup& group, float alpha, float duration);

}  // namespace engine
