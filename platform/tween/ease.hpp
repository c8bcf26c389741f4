#pragma once
// Ease: the named easing curves of the tween engine, as content names them ("InOutSine",
// "OutBack"). EaseValue maps the linear progress t of a tween (0 at its start, 1 at its end) to
// the eased progress; Back and Elastic overshoot below 0 or above 1 in between, every curve gives
// 0 at t = 0 and 1 at t = 1. The tween engine's default curve is OutQuad. Stateless.
#include <boost/describe/enum.hpp>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
BOOST_DESCRIBE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic,
                    OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint,
                    InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InBack,
                    OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce,
                    InOutBounce)

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for linear progress t in [0, 1] (t outside is clamped).
float EaseValue(Ease ease, float t);

// The curve's name as content writes it ("InOutSine").
const char* EaseName(Ease ease);

}  // namespace engine
