#pragma once
// Slider: a value between `minValue` and `maxValue` (whole numbers only with `wholeNumbers`),
// shown by stretching `fillRect` and placing `handleRect` along `direction` (their anchors are
// set from the value), and set by pressing or dragging the pointer along it. The value is read
// clamped (a raw field write out of range reads as the nearest end); SetValue clamps, and runs
// onValueChanged with the new value only when it differs from the old.
//
// The pointer is measured along the rectangle that holds the handle (handleRect's parent), else
// the one that holds the fill, else the slider's own.
//
// An animation that moves `value` (a field track) moves the fill and handle with it and runs
// onValueChanged when the value it leaves differs from the last one reported.
//
// Lifecycle: a component; pointer input arrives from the PointerEvents dispatcher.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/anim/animated_fields.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/value_event.hpp"

namespace engine {

class RectTransform;

class Slider : public Selectable,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler,
               public IAnimatedFields {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    BOOST_DESCRIBE_NESTED_ENUM(Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    ValueEvent<float> onValueChanged;

    float Value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue (0 when they are equal).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnFieldsAnimated() override;

    BOOST_DESCRIBE_CLASS(Slider, (Selectable),
                         (minValue, maxValue, wholeNumbers, value, direction, fillRect, handleRect,
                          onValueChanged),
                         (), ())

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);
    float reported_ = 0.0f;  // the value last set or reported, for animated changes
};

}  // namespace engine
