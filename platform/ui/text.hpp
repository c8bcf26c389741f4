#pragma once
// Text: a UI graphic that shows a string in its rectangle, in its colour, at `fontSize` canvas
// units, placed by `alignment`. Lines wrap at the rectangle's width; "\n" breaks a line.
//
// Lifecycle: a component with authored fields; the window draws it from them.
#include <string>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "platform/ui/graphic.hpp"

namespace engine {

class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    BOOST_DESCRIBE_NESTED_ENUM(Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft,
                               MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight)

    std::string text;
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    BOOST_DESCRIBE_CLASS(Text, (Graphic), (text, fontSize, alignment), (), ())
};

}  // namespace engine
