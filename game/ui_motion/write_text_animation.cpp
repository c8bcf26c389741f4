/*
 * Types a text out by tweening a number. Animate empties the Text and starts a tween from 0 to the
 * code point count; each step goes to ShowTyped, which rounds the number and shows that many code
 * points. OnCreate and OnEnable only decide whether Animate runs by itself.
 */
#include "game/ui_motion/write_text_animation.hpp"

#include <cmath>
#include <string_view>

#include "platform/core/scene_object.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(WriteTextAnimation);

namespace {

// The number of code points of a UTF-8 text (continuation bytes are not counted).
int CodePoints(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first `count` code points of a UTF-8 text.
std::string_view FirstCodePoints(std::string_view text, int count) {
    // Cuts where the code point after the last wanted one begins: for "é!" (bytes C3 A9 21) and a
    // count of 1 the cut is at index 2.
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

// To the nearest whole number, halves to the even one.
int RoundHalfToEven(float v) {
    // 2.5 gives 2 and 3.5 gives 4.
    const double floor = std::floor(static_cast<double>(v));
    const double fraction = static_cast<double>(v) - floor;
    double r = fraction < 0.5 ? floor : floor + 1.0;
    if (fraction == 0.5 && std::fmod(floor, 2.0) == 0.0) r = floor;
    return static_cast<int>(r);
}

}  // namespace

void WriteTextAnimation::OnCreate() {
    if (PlayType == AnimationPlayType::OnCreation) Animate();
}

void WriteTextAnimation::OnEnable() {
    if (PlayType == AnimationPlayType::OnActivation) Animate();
}

void WriteTextAnimation::SetUpAnimation() {
    textComponent = GetComponent<engine::Text>();
    textComponent->SetText("");
    setup = true;
}

engine::Tween WriteTextAnimation::Animate() {
    SetUpAnimation();
    // Must come before the new tween is made: that one targets the same object and would be
    // cancelled too.
    StopRunningTweens();
    engine::Ref<WriteTextAnimation> self(this);
    engine::Tween tween =
        GetTweens().Value<float>(&Object(), 0.0f, static_cast<float>(CodePoints(textToWrite)),
                                 Duration, [self](float count) {
                                     if (WriteTextAnimation* a = self.Get()) a->ShowTyped(count);
                                 });
    tween.SetDelay(Delay).SetEase(TweenType).SetRealtime();
    return WithEvents(tween);
}

void WriteTextAnimation::ShowTyped(float count) {
    engine::Text* text = textComponent.Get();
    if (!text) return;
    const int n = RoundHalfToEven(count);
    if (n > CodePoints(textToWrite)) return;
    text->SetText(std::string(n <= 0 ? std::string_view() : FirstCodePoints(textToWrite, n)));
}

}  // namespace game
