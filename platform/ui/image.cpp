/*
 * Works out what the window draws for an image: the fill amount, the tinted colour and the
 * sprite's own size.
 */
#include "platform/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

float Image::FillAmount() const {
    // NaN needs its own test: clamp's comparisons are false for it and would pass it through.
    return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite) return;
    rt->SetSize(sprite->size);
}

glm::vec4 Image::FinalColor() const {
    return color * (sprite ? sprite->color : glm::vec4(1.0f));
}

}  // namespace engine
