#pragma once
// TimelineAsset: a timed script played by a TimelinePlayer, as shared, read-only asset data.
// Every object is named by its path relative to the player's object ("" is that object). Tracks:
//   activation:  an object is active while the time is inside one of its intervals [start, end)
//                and inactive otherwise; after playback it is reverted to how it was before,
//                left as it is, or set active or inactive ("after");
//   parameters:  keys that set a parameter of the object's AnimationController when their time
//                is passed (a bool, a number for int and float parameters, no value for a
//                trigger);
//   events:      calls of a described public method on the object's components (one component
//                type, or every component with that method when "component" is left out);
//   animations:  a clip (inline, or an "animationClip" asset by name) played on the object from
//                `start`.
// The duration defaults to the end of the last interval, key, event or animation. Wrap: "none"
// (stop at the end), "hold" (stay at the end, playing) or "loop".
//
// Registry entry, kind "timeline":
//   {"kind": "timeline", "name": "Intro", "duration": 6, "wrap": "none",
//    "activation": [{"path": "Cams/Cam1", "active": [[0, 3]], "after": "revert"}],
//    "parameters": [{"path": "Dad", "parameter": "sit", "keys": [{"time": 1, "value": true}]}],
//    "events": [{"time": 5.5, "path": "", "component": "Cutscene", "method": "ItemChange"}],
//    "animations": [{"path": "Cams/Cam1", "start": 0, "clip": {"length": 3, "tracks": [...]}}]}
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/anim/animation_clip.hpp"
#include "platform/core/event.hpp"

namespace engine {

enum class TimelineWrap { None, Hold, Loop };
BOOST_DESCRIBE_ENUM(TimelineWrap, None, Hold, Loop)

enum class PostPlayback { Revert, LeaveAsIs, Active, Inactive };
BOOST_DESCRIBE_ENUM(PostPlayback, Revert, LeaveAsIs, Active, Inactive)

struct ActivationTrack {
    struct Interval {
        float start = 0.0f;
        float end = 0.0f;
    };
    std::string path;
    std::vector<Interval> active;
    PostPlayback after = PostPlayback::Revert;
    bool ActiveAt(float time) const;
};

struct ParameterKey {
    enum class Kind { Trigger, Bool, Number };
    float time = 0.0f;
    Kind kind = Kind::Trigger;
    bool flag = false;
    double number = 0.0;
};

struct ParameterTrack {
    std::string path;
    std::string parameter;
    std::vector<ParameterKey> keys;  // in increasing time
};

struct TimelineEvent {
    float time = 0.0f;
    std::string path;
    std::string component;  // a type name, or empty for every component with the method
    std::string method;
    EventArgument argument;
};

struct TimelineAnimation {
    std::string path;
    float start = 0.0f;
    std::string clipName;                       // an "animationClip" asset, or empty
    std::shared_ptr<const AnimationClip> clip;  // inline clip
};

struct TimelineAsset {
    float duration = 0.0f;
    TimelineWrap wrap = TimelineWrap::None;
    std::vector<ActivationTrack> activation;
    std::vector<ParameterTrack> parameters;
    std::vector<TimelineEvent> events;  // in increasing time
    std::vector<TimelineAnimation> animations;
};

// The loader of the "timeline" asset kind; reports each problem through `error`.
std::shared_ptr<TimelineAsset> LoadTimeline(const nlohmann::json& entry,
                                            const std::function<void(std::string)>& error);

}  // namespace engine
