#pragma once
// AnimationClip: keyframed motion of a small tree of transforms plus timed events, as shared,
// read-only asset data (Asset<AnimationClip>, or inline in a controller state or a timeline).
// A track names a transform by its path relative to the animated object ("" is the object
// itself, "Arm/Hand" a descendant) and one local property: position, rotation (Euler degrees,
// interpolated angle by angle, so a key at 360 is a full turn) or scale. Keys are interpolated
// linearly, held (step) or eased in and out (smooth) between neighbours and held outside. An
// event calls a described public method (see platform/core/event.hpp) by name on the components
// of the animated object when the clip's time passes it.
//
// Registry entry, kind "animationClip":
//   {"kind": "animationClip", "name": "DoorOpen", "length": 1.0, "loop": false,
//    "tracks": [{"path": "Leaf", "property": "rotation", "interpolation": "linear",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}],
//    "events": [{"time": 1.0, "method": "Opened", "argument": 1}]}
// "length" defaults to the last key or event; "loop" to false. Controller states and timeline
// animation tracks take the same fields inline.
//
// Field tracks ("fields") animate authored fields of components on objects found the same way:
// the component by its type name (the first component of that type or one derived from it), the
// field by its described name, optionally with one element of a vector ("color.a"); see
// field_track.hpp for what can be animated. A key's value is a number (or true / false) for one
// value and [x, y ...] for a whole vector field. Keys interpolate like transform keys.
//   "fields": [{"path": "Bar/Fill", "component": "Image", "field": "fillAmount",
//               "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 1}]},
//              {"path": "Bar", "component": "Image", "field": "color", "interpolation": "step",
//               "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 2, "value": [0, 1, 0, 1]}]}]
// Loading checks that the type exists, has the field, that the field can be animated and that
// every key holds as many values as it takes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/event.hpp"

namespace engine {

enum class TrackProperty { Position, Rotation, Scale };
BOOST_DESCRIBE_ENUM(TrackProperty, Position, Rotation, Scale)

enum class TrackInterpolation { Linear, Step, Smooth };
BOOST_DESCRIBE_ENUM(TrackInterpolation, Linear, Step, Smooth)

struct VectorKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct TransformTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    TrackInterpolation interpolation = TrackInterpolation::Linear;
    std::vector<VectorKey> keys;  // in increasing time

    glm::vec3 Sample(float time) const;
};

struct FieldKey {
    float time = 0.0f;
    glm::vec4 value{0.0f};  // the first FieldAccess::Width() values count
};

struct FieldTrack {
    std::string path;
    std::string component;  // a component type name
    std::string field;      // a described field, optionally with an element: "color.a"
    TrackInterpolation interpolation = TrackInterpolation::Linear;
    std::vector<FieldKey> keys;  // in increasing time

    glm::vec4 Sample(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    EventArgument argument;  // none, int, float, bool or string
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<TransformTrack> tracks;
    std::vector<FieldTrack> fields;
    std::vector<AnimationEvent> events;  // in increasing time
};

// The loader of the "animationClip" asset kind; reports each problem through `error`.
std::shared_ptr<AnimationClip> LoadAnimationClip(const nlohmann::json& entry,
                                                 const std::function<void(std::string)>& error);

}  // namespace engine
