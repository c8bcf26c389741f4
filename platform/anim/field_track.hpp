#pragma once
// Field tracks reach the authored fields of components — a slider's value, a graphic's colour, an
// image's fill amount — through the fields' described names (BOOST_DESCRIBE_CLASS), the same
// names that scene files use. FieldAccess is one resolved field: a float, integer (keys rounded)
// or bool (on at 0.5 and above) field, a vector field (glm::vec2/3/4; colours are vec4), or one
// element of a vector field named with a suffix: "color.a", "anchoredPosition.y" (x y z w, or
// r g b a).
//
// Lifecycle: plain values. A FieldAccess points into the program-long field schemas and holds no
// component; Write() is given the component each time.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

class Component;
struct FieldSchema;
struct ValueSchema;
struct TypeInfo;

struct FieldAccess {
    const FieldSchema* field = nullptr;
    const ValueSchema* schema = nullptr;
    int element = -1;  // one element of a vector field, or -1 for the whole field

    // The number of values a key holds: 1, or the vector's size.
    int Width() const;
    // Writes the first Width() values of `value` into the field of `component` (whose type must
    // be the one the access was resolved for, or derived from it), moving the current value
    // `weight` of the way there (1 sets it).
    void Write(Component& component, const glm::vec4& value, float weight) const;
};

// Finds `field` among the described fields of `type` (its own and its bases'); when it is not
// there or cannot be animated, returns none and says why in `why`.
std::optional<FieldAccess> ResolveField(const TypeInfo& type, std::string_view field,
                                        std::string& why);

}  // namespace engine
