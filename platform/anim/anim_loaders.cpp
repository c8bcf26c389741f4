// Readers of the animation asset kinds: "animationClip", "animationController" and "timeline"
// (formats in animation_clip.hpp, animation_controller_asset.hpp and timeline_asset.hpp).
// Each problem is reported with where it is inside the entry ("states[2].speed: ...");
// enumerations are written by name in any case ("linear", "Linear").
#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include <fmt/format.h>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/animation_controller_asset.hpp"
#include "platform/anim/field_track.hpp"
#include "platform/anim/timeline_asset.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/type_registry.hpp"

namespace engine {

namespace {

using json = nlohmann::json;
using ErrorFn = std::function<void(std::string)>;
// Stands for no lower limit: no finite number is less than minus infinity, so the minimum test in
// Number never fails against it.
constexpr float kNoMinimum = -std::numeric_limits<float>::infinity();

// Builds, together with At, the place named in an error. At("fields", 1) gives "fields[1]",
// joining "keys" gives "fields[1].keys", and At with 3 gives "fields[1].keys[3]". An empty `where`
// means the entry itself, so a top-level key appears without a leading dot.
std::string Join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}
std::string At(const std::string& where, size_t i) {
    return fmt::format("{}[{}]", where, i);
}

// The sizes are compared first because this form of std::equal reads as many characters from `b`
// as `a` has. The cast to unsigned char is needed because std::tolower is undefined for most
// negative values, which a plain char may hold.
bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Checked access to JSON for the loaders below. A problem goes through Fail instead of being
// thrown, so a loader can carry on and report further problems of the same entry. A missing or bad
// value leaves `out` untouched, so the target member keeps its default; FieldValue differs and
// zeroes `out` first. A false result can also mean an absent optional key, so only `ok` tells
// whether something failed.
class Reader {
  public:
    // Keeps a reference to the callback, not a copy, so the callback must outlive the reader. The
    // loaders keep to this by using a reader local to the call.
    explicit Reader(const ErrorFn& error) : error_(error) {}
    // Goes to false with the first Fail and is never set back. Each loader reads it at its end to
    // choose between the finished asset and null.
    bool ok = true;

    void Fail(const std::string& where, const std::string& message) {
        ok = false;
        error_(where.empty() ? message : where + ": " + message);
    }

    // An object whose keys are all in `allowed`.
    bool Object(const json& v, const std::string& where, std::initializer_list<const char*> allowed,
                const char* what) {
        if (!v.is_object()) {
            Fail(where, fmt::format("expected {} (an object)", what));
            return false;
        }
        // An unknown key is reported, yet the result is still true: the known keys can be read and
        // checked all the same. Only a value that is not an object makes the caller skip it.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const bool known = std::any_of(allowed.begin(), allowed.end(),
                                           [&](const char* k) { return it.key() == k; });
            if (!known) {
                // The list leaves out `kind` and `name`. A clip with the key 'speed' gives
                // "unknown key 'speed' (an animation clip has length, loop, tracks, fields,
                // events)".
                std::string list;
                for (const char* k : allowed)
                    if (std::string_view(k) != "kind" && std::string_view(k) != "name")
                        list += (list.empty() ? "" : ", ") + std::string(k);
                Fail(where, fmt::format("unknown key '{}' ({} has {})", it.key(), what, list));
            }
        }
        return true;
    }

    // Null means either that the key is absent, which is no error here, or that its value is not
    // an array, which has been reported. Callers that require the key tell the two apart with
    // contains. The pointer refers into `obj` and is valid only while that JSON lives unchanged.
    const json* Array(const json& obj, const char* key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) {
            Fail(Join(where, key), "expected an array");
            return nullptr;
        }
        return &*it;
    }

    // `minimum` is inclusive: with 0, the value 0 passes and -0.1 fails. The result is true only
    // when a number was stored; callers rely on this to fall back to a computed length or duration
    // and to set hasExitTime.
    bool Number(const json& obj, const char* key, float& out, const std::string& where,
                bool required, float minimum = kNoMinimum) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(where, fmt::format("needs '{}' (a number)", key));
            return false;
        }
        if (!it->is_number()) {
            Fail(Join(where, key), "expected a number");
            return false;
        }
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < minimum) {
            Fail(Join(where, key), fmt::format("must be {} or more", minimum));
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }

    bool Bool(const json& obj, const char* key, bool& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_boolean()) {
            Fail(Join(where, key), "expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    // An absent key is an error only when `required`. An empty string counts as present and is
    // stored, so callers for which an empty name matters test for it themselves.
    bool String(const json& obj, const char* key, std::string& out, const std::string& where,
                bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(where, fmt::format("needs '{}' (a string)", key));
            return false;
        }
        if (!it->is_string()) {
            Fail(Join(where, key), "expected a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    bool Vec3(const json& v, glm::vec3& out, const std::string& where) {
        // The size is tested before the elements are indexed, because operator[] on a const json
        // array must stay in range. Whole numbers pass too.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
            !v[2].is_number()) {
            Fail(where, "expected [x, y, z]");
            return false;
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }

    // A field key's value: a number (or true / false) for a field of width 1, [x, y ...] with
    // `width` numbers for a vector. A width of 0 (the field is unknown) takes either form.
    bool FieldValue(const json& v, int width, glm::vec4& out, const std::string& where) {
        // Cleared first, so components beyond the field's width are 0: [2, 5] for a width of 2
        // gives (2, 5, 0, 0), and true for a width of 1 gives (1, 0, 0, 0).
        out = glm::vec4(0.0f);
        if (v.is_boolean() && width <= 1) {
            out.x = v.get<bool>() ? 1.0f : 0.0f;
            return true;
        }
        if (v.is_number() && width <= 1) {
            out.x = v.get<float>();
            if (std::isfinite(out.x)) return true;
        }
        // With a known width the count must match it: [1, 2] fails for a width of 3. With width 0
        // one to four numbers pass. A field of width 1 takes no array, not even one holding a
        // single number.
        if (v.is_array() && width != 1 && v.size() >= 1 && v.size() <= 4 &&
            (width == 0 || v.size() == static_cast<size_t>(width)) &&
            std::all_of(v.begin(), v.end(), [](const json& e) {
                return e.is_number() && std::isfinite(e.get<double>());
            })) {
            for (size_t i = 0; i < v.size(); ++i)
                out[static_cast<int>(i)] = v[i].get<float>();
            return true;
        }
        Fail(where, width <= 1 ? "expected a number, or true or false"
                               : fmt::format("expected [{} numbers]", width));
        return false;
    }

    // Reads a value by the enumerator names that Boost.Describe knows for E, so an enumeration
    // must be described to be used here. A newly described enumerator is accepted, and listed in
    // the error, with no change to this method.
    template <class E>
    bool Enum(const json& obj, const char* key, E& out, const std::string& where, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(where, fmt::format("needs '{}'", key));
            return false;
        }
        std::string names;
        bool found = false;
        // Visits every enumerator even after a match, since the same walk collects the names for
        // the error. is_string is tested before get_ref, which throws on a value of another type;
        // a number or an object thus ends in the "expected one of" error as well.
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
            names += (names.empty() ? "" : ", ") + std::string(d.name);
            if (it->is_string() && SameNoCase(it->template get_ref<const std::string&>(), d.name)) {
                out = d.value;
                found = true;
            }
        });
        if (!found) Fail(Join(where, key), fmt::format("expected one of {}", names));
        return found;
    }

    // The JSON form picks the type that is stored. Whole numbers must be tested before is_number,
    // which is true for them too: 2 becomes an int and 2.0 a float. An absent or null argument is
    // valid and gives an empty one; nullopt comes only after a reported error.
    std::optional<EventArgument> Argument(const json& obj, const std::string& where) {
        auto it = obj.find("argument");
        if (it == obj.end() || it->is_null()) return EventArgument{};
        if (it->is_boolean()) return EventArgument{it->get<bool>()};
        if (it->is_number_integer()) return EventArgument{it->get<int>()};
        if (it->is_number()) return EventArgument{it->get<float>()};
        if (it->is_string()) return EventArgument{it->get<std::string>()};
        Fail(Join(where, "argument"), "expected a number, true or false, or a string");
        return std::nullopt;
    }

  private:
    const ErrorFn& error_;
};

// The keys that ReadClipFields understands. The key lists in LoadAnimationClip and for a
// controller's state repeat them, so a new clip key has to be added there as well.
constexpr std::initializer_list<const char*> kClipKeys = {"length", "loop", "tracks", "fields",
                                                          "events"};

// Tests presence only, not form: a state with both 'clip' and a malformed 'tracks' is still told
// that the two exclude each other.
bool HasClipFields(const json& obj) {
    return std::any_of(kClipKeys.begin(), kClipKeys.end(),
                       [&](const char* k) { return obj.contains(k); });
}

// The keys array of track `t`, or null (and an error) when it is missing, not an array or empty.
const json* TrackKeys(const json& t, Reader& r, const std::string& at) {
    const json* keys = r.Array(t, "keys", at);
    if (keys && !keys->empty()) return keys;
    // Array has already reported a value that is not an array. The contains test keeps that case
    // from being reported a second time as a missing key.
    if (!keys && !t.contains("keys"))
        r.Fail(at, "needs 'keys'");
    else if (keys)
        r.Fail(Join(at, "keys"), "a track needs at least one key");
    return nullptr;
}

// Reads the clip fields of `obj` (its other keys were checked by the caller).
void ReadClipFields(const json& obj, AnimationClip& clip, Reader& r, const std::string& where) {
    // The latest time among the transform keys, field keys and events read below. It becomes the
    // clip's length when none is given.
    float lastTime = 0.0f;
    r.Bool(obj, "loop", clip.loop, where);
    if (const json* tracks = r.Array(obj, "tracks", where)) {
        for (size_t i = 0; i < tracks->size(); ++i) {
            const json& t = (*tracks)[i];
            const std::string at = At(Join(where, "tracks"), i);
            if (!r.Object(t, at, {"path", "property", "interpolation", "keys"}, "a track"))
                continue;
            TransformTrack track;
            r.String(t, "path", track.path, at, false);
            r.Enum(t, "property", track.property, at, true);
            r.Enum(t, "interpolation", track.interpolation, at, false);
            const json* keys = TrackKeys(t, r, at);
            // A track without usable keys is left out. The error behind it makes the whole load
            // fail in the end, but the remaining tracks are still checked.
            if (!keys) continue;
            for (size_t k = 0; k < keys->size(); ++k) {
                const json& key = (*keys)[k];
                const std::string kat = At(Join(at, "keys"), k);
                if (!r.Object(key, kat, {"time", "value"}, "a key")) continue;
                VectorKey v;
                r.Number(key, "time", v.time, kat, true, 0.0f);
                if (!key.contains("value"))
                    r.Fail(kat, "needs 'value' ([x, y, z])");
                else
                    r.Vec3(key["value"], v.value, Join(kat, "value"));
                // Only a smaller time than that of the key before is refused; equal times pass. So
                // 0, 0.5, 0.5 is accepted, while 0.5, 0.4 is reported.
                if (!track.keys.empty() && v.time < track.keys.back().time)
                    r.Fail(Join(kat, "time"), "keys must be in increasing time");
                // Added even after an error in it, so that the next key is compared with its
                // direct neighbour. The unfinished clip is not handed out, since `ok` is false by
                // then.
                track.keys.push_back(v);
                lastTime = std::max(lastTime, v.time);
            }
            clip.tracks.push_back(std::move(track));
        }
    }
    if (const json* fields = r.Array(obj, "fields", where)) {
        for (size_t i = 0; i < fields->size(); ++i) {
            const json& t = (*fields)[i];
            const std::string at = At(Join(where, "fields"), i);
            if (!r.Object(t, at, {"path", "component", "field", "interpolation", "keys"},
                          "a field track"))
                continue;
            FieldTrack track;
            r.String(t, "path", track.path, at, false);
            const bool typed = r.String(t, "component", track.component, at, true);
            const bool named = r.String(t, "field", track.field, at, true);
            r.Enum(t, "interpolation", track.interpolation, at, false);
            int width = 0;  // unknown when the field could not be resolved
            // The field is looked up while loading, so the component type must be in the registry
            // by then. Both names are needed for it; if either is missing, or the lookup fails,
            // the width stays 0 and the keys are still checked for their general form, without a
            // misleading error about their count.
            if (typed && named) {
                const TypeInfo* type = TypeRegistry::Instance().Find(track.component);
                std::string why;
                if (!type)
                    r.Fail(Join(at, "component"),
                           fmt::format("no component type '{}'", track.component));
                else if (std::optional<FieldAccess> access = ResolveField(*type, track.field, why))
                    width = access->Width();
                else
                    r.Fail(Join(at, "field"), why);
            }
            const json* keys = TrackKeys(t, r, at);
            if (!keys) continue;
            for (size_t k = 0; k < keys->size(); ++k) {
                const json& key = (*keys)[k];
                const std::string kat = At(Join(at, "keys"), k);
                if (!r.Object(key, kat, {"time", "value"}, "a key")) continue;
                FieldKey fk;
                r.Number(key, "time", fk.time, kat, true, 0.0f);
                if (!key.contains("value"))
                    r.Fail(kat, "needs 'value'");
                else
                    r.FieldValue(key["value"], width, fk.value, Join(kat, "value"));
                if (!track.keys.empty() && fk.time < track.keys.back().time)
                    r.Fail(Join(kat, "time"), "keys must be in increasing time");
                track.keys.push_back(fk);
                lastTime = std::max(lastTime, fk.time);
            }
            clip.fields.push_back(std::move(track));
        }
    }
    if (const json* events = r.Array(obj, "events", where)) {
        for (size_t i = 0; i < events->size(); ++i) {
            const json& e = (*events)[i];
            const std::string at = At(Join(where, "events"), i);
            if (!r.Object(e, at, {"time", "method", "argument"}, "an animation event")) continue;
            AnimationEvent ev;
            r.Number(e, "time", ev.time, at, true, 0.0f);
            r.String(e, "method", ev.method, at, true);
            if (auto arg = r.Argument(e, at)) ev.argument = std::move(*arg);
            lastTime = std::max(lastTime, ev.time);
            clip.events.push_back(std::move(ev));
        }
        // Events may stand in any order in the file, unlike keys, and are sorted here. The sort is
        // stable, so events with the same time keep their file order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](auto& a, auto& b) { return a.time < b.time; });
    }
    // Without a 'length' the last key or event ends the clip: keys at 0 and 0.5 and an event at
    // 0.8 give 0.8. A given length is taken as it is, even when keys lie beyond it.
    if (!r.Number(obj, "length", clip.length, where, false, 0.0f)) clip.length = lastTime;
}

// A missing name, or one that is not a string, gives an empty string and no error.
std::string EntryName(const json& entry) {
    auto it = entry.find("name");
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Ties a kind's name and C++ type to its loader. The loader returns a typed pointer and the lambda
// converts it to shared_ptr<void>, which keeps the deleter of the real type; a null result stays
// null. `T` must be the type the loader makes, because typeid(T) is all that records it.
template <class T>
void RegisterKind(const char* name, std::shared_ptr<T> (*load)(const json&, const ErrorFn&)) {
    AssetKinds::Instance().Add(
        {name, typeid(T), [load](const json& entry, const ErrorFn& error) -> std::shared_ptr<void> {
             return load(entry, error);
         }});
}

// The variable exists for its initialiser, which registers the three kinds during static
// initialisation; nothing reads it, hence maybe_unused. A new kind of asset in these readers needs
// its own line here.
[[maybe_unused]] const bool kRegistered = [] {
    RegisterKind<AnimationClip>("animationClip", &LoadAnimationClip);
    RegisterKind<AnimationControllerAsset>("animationController", &LoadAnimationController);
    RegisterKind<TimelineAsset>("timeline", &LoadTimeline);
    return true;
}();

}  // namespace

// Reports every problem it can find in one pass and returns null if there was any, so a caller
// never receives a half-read clip. The other two loaders follow the same pattern.
std::shared_ptr<AnimationClip> LoadAnimationClip(const json& entry, const ErrorFn& error) {
    Reader r(error);
    if (!r.Object(entry, "", {"kind", "name", "length", "loop", "tracks", "fields", "events"},
                  "an animation clip"))
        return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = EntryName(entry);
    ReadClipFields(entry, *clip, r, "");
    return r.ok ? clip : nullptr;
}

// --- controllers -------------------------------------------------------------------------------

int AnimationControllerAsset::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Like FindParameter, compares names exactly, case included, and returns the first match or -1.
// While a controller is loading it sees only the states added so far, which the check for second
// names depends on.
int AnimationControllerAsset::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Resolves names to indices as it reads, so the order of the sections matters: parameters and
// states must be complete before the transitions that refer to them. The order of the keys in the
// JSON does not matter, since each section is fetched by name.
std::shared_ptr<AnimationControllerAsset> LoadAnimationController(const json& entry,
                                                                  const ErrorFn& error) {
    Reader r(error);
    if (!r.Object(entry, "",
                  {"kind", "name", "parameters", "states", "transitions", "defaultState"},
                  "an animation controller"))
        return nullptr;
    auto asset = std::make_shared<AnimationControllerAsset>();
    const std::string controllerName = EntryName(entry);

    if (const json* params = r.Array(entry, "parameters", "")) {
        for (size_t i = 0; i < params->size(); ++i) {
            const json& p = (*params)[i];
            const std::string at = At("parameters", i);
            if (!r.Object(p, at, {"name", "type", "default"}, "a parameter")) continue;
            AnimatorParameter param;
            r.String(p, "name", param.name, at, true);
            r.Enum(p, "type", param.type, at, true);
            if (p.contains("default")) {
                const json& d = p["default"];
                const std::string dat = Join(at, "default");
                // The type has to be read before this point, as it decides which form the default
                // may take. An Int refuses 1.0, which JSON holds as a floating-point number, while
                // a Float accepts both 1 and 1.5.
                switch (param.type) {
                    case ParameterType::Bool:
                        if (d.is_boolean())
                            param.defaultBool = d.get<bool>();
                        else
                            r.Fail(dat, "expected true or false");
                        break;
                    case ParameterType::Int:
                        if (d.is_number_integer())
                            param.defaultInt = d.get<int>();
                        else
                            r.Fail(dat, "expected a whole number");
                        break;
                    case ParameterType::Float:
                        if (d.is_number())
                            param.defaultFloat = d.get<float>();
                        else
                            r.Fail(dat, "expected a number");
                        break;
                    case ParameterType::Trigger:
                        r.Fail(dat, "a trigger has no default");
                        break;
                }
            }
            // Done before the parameter is added, so that it cannot match itself. Later lookups by
            // name take the first match, which would leave a second parameter of that name out of
            // reach.
            if (!param.name.empty() && asset->FindParameter(param.name) >= 0)
                r.Fail(Join(at, "name"), fmt::format("a second parameter '{}'", param.name));
            asset->parameters.push_back(std::move(param));
        }
    }

    if (const json* states = r.Array(entry, "states", "")) {
        for (size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            const std::string at = At("states", i);
            if (!r.Object(s, at,
                          {"name", "speed", "clip", "length", "loop", "tracks", "fields", "events"},
                          "a state"))
                continue;
            AnimatorState state;
            r.String(s, "name", state.name, at, true);
            r.Number(s, "speed", state.speed, at, false);
            // A named clip and a clip written inside the state exclude each other. The right-hand
            // test runs only when 'clip' was read as a string.
            if (r.String(s, "clip", state.clipName, at, false) && HasClipFields(s))
                r.Fail(at,
                       "a state takes either 'clip' or its own length, loop, tracks and events");
            if (state.clipName.empty()) {
                // The state carries its own clip, named after controller and state: "Door" and
                // "Open" give "Door.Open", or just "Open" when the controller has no name. A state
                // with no clip fields at all gets an empty clip of length 0.
                auto clip = std::make_shared<AnimationClip>();
                clip->name =
                    controllerName.empty() ? state.name : controllerName + "." + state.name;
                ReadClipFields(s, *clip, r, at);
                state.clip = std::move(clip);
            }
            if (!state.name.empty() && asset->FindState(state.name) >= 0)
                r.Fail(Join(at, "name"), fmt::format("a second state '{}'", state.name));
            asset->states.push_back(std::move(state));
        }
    }
    // Tested after the loop, so it covers a missing 'states', an empty array and an array in which
    // no entry was an object.
    if (asset->states.empty()) r.Fail("", "needs at least one state in 'states'");

    std::string defaultState;
    if (r.String(entry, "defaultState", defaultState, "", false)) {
        // The lookup needs the finished list of states. For an unknown name the index goes back to
        // 0 instead of staying at -1; the load fails through `ok` in either case.
        asset->defaultState = asset->FindState(defaultState);
        if (asset->defaultState < 0) {
            r.Fail("defaultState", fmt::format("no state '{}'", defaultState));
            asset->defaultState = 0;
        }
    }

    if (const json* transitions = r.Array(entry, "transitions", "")) {
        for (size_t i = 0; i < transitions->size(); ++i) {
            const json& t = (*transitions)[i];
            const std::string at = At("transitions", i);
            if (!r.Object(t, at, {"from", "to", "conditions", "exitTime", "duration"},
                          "a transition"))
                continue;
            AnimatorTransition tr;
            std::string from, to;
            // "Any", in upper or lower case, leaves `tr.from` at its default instead of looking up
            // a state. A state that is itself called "Any" can therefore not be named as a source,
            // though it can be a target.
            if (r.String(t, "from", from, at, true) && !SameNoCase(from, "Any")) {
                tr.from = asset->FindState(from);
                if (tr.from < 0) r.Fail(Join(at, "from"), fmt::format("no state '{}'", from));
            }
            if (r.String(t, "to", to, at, true)) {
                tr.to = asset->FindState(to);
                if (tr.to < 0) r.Fail(Join(at, "to"), fmt::format("no state '{}'", to));
            }
            // Having an exit time follows from the key being present and valid, so 'exitTime': 0
            // differs from leaving it out.
            tr.hasExitTime = r.Number(t, "exitTime", tr.exitTime, at, false, 0.0f);
            r.Number(t, "duration", tr.duration, at, false, 0.0f);
            if (const json* conds = r.Array(t, "conditions", at)) {
                for (size_t c = 0; c < conds->size(); ++c) {
                    const json& cj = (*conds)[c];
                    const std::string cat = At(Join(at, "conditions"), c);
                    if (!r.Object(cj, cat, {"parameter", "mode", "threshold"}, "a condition"))
                        continue;
                    TransitionCondition cond;
                    std::string param;
                    const bool named = r.String(cj, "parameter", param, cat, true);
                    const bool moded = r.Enum(cj, "mode", cond.mode, cat, true);
                    // If and IfNot test a flag and need no threshold; the other modes compare with
                    // a number, so for them it is required. When the mode could not be read,
                    // `moded` is false and a missing threshold is not reported on top of that.
                    const bool numeric =
                        cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot;
                    r.Number(cj, "threshold", cond.threshold, cat, moded && numeric);
                    if (!named) continue;
                    cond.parameter = asset->FindParameter(param);
                    if (cond.parameter < 0) {
                        r.Fail(Join(cat, "parameter"), fmt::format("no parameter '{}'", param));
                        continue;
                    }
                    const ParameterType type = asset->parameters[cond.parameter].type;
                    const bool flag = type == ParameterType::Bool || type == ParameterType::Trigger;
                    // Bool and Trigger parameters take only If and IfNot. Int takes every
                    // comparing mode, and Float takes those except Equals and NotEqual. For a
                    // Float with Equals, `numeric` is true, the type is not Int and the mode is
                    // Equals, so `fits` is false and the message offers "Greater or Less".
                    const bool fits = flag ? !numeric
                                           : numeric && (type == ParameterType::Int ||
                                                         (cond.mode != ConditionMode::Equals &&
                                                          cond.mode != ConditionMode::NotEqual));
                    if (moded && !fits)
                        r.Fail(Join(cat, "mode"),
                               fmt::format("'{}' is a {} parameter: use {}", param,
                                           flag                         ? "bool or trigger"
                                           : type == ParameterType::Int ? "whole-number"
                                                                        : "float",
                                           flag ? "If or IfNot"
                                           : type == ParameterType::Int
                                               ? "Greater, Less, Equals or NotEqual"
                                               : "Greater or Less"));
                    tr.conditions.push_back(cond);
                }
            }
            asset->transitions.push_back(std::move(tr));
        }
    }
    return r.ok ? asset : nullptr;
}

// --- timelines ---------------------------------------------------------------------------------

bool ActivationTrack::ActiveAt(float time) const {
    // The start belongs to an interval and the end does not. With [0, 1] and [1, 2], time 1 lies
    // in the second only, so adjoining intervals leave no gap, and time 2 is in neither. The
    // intervals may overlap and need no order.
    return std::any_of(active.begin(), active.end(),
                       [&](const Interval& i) { return time >= i.start && time < i.end; });
}

// Reads each section on its own and tracks the latest moment that any of them reaches, for use as
// the duration. Paths, components and methods are stored as written; unlike the field tracks of a
// clip, they are not looked up here.
std::shared_ptr<TimelineAsset> LoadTimeline(const json& entry, const ErrorFn& error) {
    Reader r(error);
    if (!r.Object(entry, "",
                  {"kind", "name", "duration", "wrap", "activation", "parameters", "events",
                   "animations"},
                  "a timeline"))
        return nullptr;
    auto asset = std::make_shared<TimelineAsset>();
    // Grows with interval ends, parameter keys, events and the ends of clips written in place.
    float end = 0.0f;
    r.Enum(entry, "wrap", asset->wrap, "", false);

    if (const json* tracks = r.Array(entry, "activation", "")) {
        for (size_t i = 0; i < tracks->size(); ++i) {
            const json& t = (*tracks)[i];
            const std::string at = At("activation", i);
            if (!r.Object(t, at, {"path", "active", "after"}, "an activation track")) continue;
            ActivationTrack track;
            r.String(t, "path", track.path, at, false);
            r.Enum(t, "after", track.after, at, false);
            const json* intervals = r.Array(t, "active", at);
            // Null has two causes: a missing key is reported here, a value that is not an array
            // was reported by Array. An empty array is accepted and gives a track that is at no
            // time active.
            if (!intervals) {
                if (!t.contains("active")) r.Fail(at, "needs 'active' ([[start, end], ...])");
                continue;
            }
            for (size_t k = 0; k < intervals->size(); ++k) {
                const json& iv = (*intervals)[k];
                const std::string kat = At(Join(at, "active"), k);
                if (!iv.is_array() || iv.size() != 2 || !iv[0].is_number() || !iv[1].is_number()) {
                    r.Fail(kat, "expected [start, end]");
                    continue;
                }
                ActivationTrack::Interval in{iv[0].get<float>(), iv[1].get<float>()};
                // Equal start and end are accepted, although ActiveAt is never true for such an
                // interval. [2, 1] and [-1, 1] are refused.
                if (in.start < 0.0f || in.end < in.start) {
                    r.Fail(kat, "needs 0 <= start <= end");
                    continue;
                }
                end = std::max(end, in.end);
                track.active.push_back(in);
            }
            asset->activation.push_back(std::move(track));
        }
    }

    if (const json* tracks = r.Array(entry, "parameters", "")) {
        for (size_t i = 0; i < tracks->size(); ++i) {
            const json& t = (*tracks)[i];
            const std::string at = At("parameters", i);
            if (!r.Object(t, at, {"path", "parameter", "keys"}, "a parameter track")) continue;
            ParameterTrack track;
            r.String(t, "path", track.path, at, false);
            r.String(t, "parameter", track.parameter, at, true);
            const json* keys = r.Array(t, "keys", at);
            if (!keys && !t.contains("keys")) r.Fail(at, "needs 'keys'");
            // The test of `keys` in the condition skips the loop when there is no array. Unlike
            // TrackKeys for clips, this accepts an empty array.
            for (size_t k = 0; keys && k < keys->size(); ++k) {
                const json& kj = (*keys)[k];
                const std::string kat = At(Join(at, "keys"), k);
                if (!r.Object(kj, kat, {"time", "value"}, "a parameter key")) continue;
                ParameterKey key;
                r.Number(kj, "time", key.time, kat, true, 0.0f);
                // The form of the value decides what the key does: none makes it a trigger, true
                // or false sets a flag, a number is kept as a double. An explicit null is not the
                // same as no value and is refused.
                auto v = kj.find("value");
                if (v == kj.end()) {
                    key.kind = ParameterKey::Kind::Trigger;
                } else if (v->is_boolean()) {
                    key.kind = ParameterKey::Kind::Bool;
                    key.flag = v->get<bool>();
                } else if (v->is_number()) {
                    key.kind = ParameterKey::Kind::Number;
                    key.number = v->get<double>();
                } else {
                    r.Fail(Join(kat, "value"), "expected true or false, a number, or no value");
                }
                if (!track.keys.empty() && key.time < track.keys.back().time)
                    r.Fail(Join(kat, "time"), "keys must be in increasing time");
                end = std::max(end, key.time);
                track.keys.push_back(key);
            }
            asset->parameters.push_back(std::move(track));
        }
    }

    if (const json* events = r.Array(entry, "events", "")) {
        for (size_t i = 0; i < events->size(); ++i) {
            const json& e = (*events)[i];
            const std::string at = At("events", i);
            if (!r.Object(e, at, {"time", "path", "component", "method", "argument"},
                          "a timeline event"))
                continue;
            TimelineEvent ev;
            r.Number(e, "time", ev.time, at, true, 0.0f);
            r.String(e, "path", ev.path, at, false);
            r.String(e, "component", ev.component, at, false);
            r.String(e, "method", ev.method, at, true);
            if (auto arg = r.Argument(e, at)) ev.argument = std::move(*arg);
            end = std::max(end, ev.time);
            asset->events.push_back(std::move(ev));
        }
        // Stable, so events at the same time stay in the order in which the file lists them.
        std::stable_sort(asset->events.begin(), asset->events.end(),
                         [](auto& a, auto& b) { return a.time < b.time; });
    }

    if (const json* tracks = r.Array(entry, "animations", "")) {
        for (size_t i = 0; i < tracks->size(); ++i) {
            const json& t = (*tracks)[i];
            const std::string at = At("animations", i);
            if (!r.Object(t, at, {"path", "start", "clip"}, "an animation track")) continue;
            TimelineAnimation anim;
            r.String(t, "path", anim.path, at, false);
            r.Number(t, "start", anim.start, at, false, 0.0f);
            auto c = t.find("clip");
            if (c == t.end()) {
                r.Fail(at, "needs 'clip' (a clip's name or the clip itself)");
            } else if (c->is_string()) {
                // Only the name is kept. The clip's length is not known at this point, so a clip
                // given by name does not move `end`.
                anim.clipName = c->get<std::string>();
            } else if (r.Object(*c, Join(at, "clip"), kClipKeys, "a clip")) {
                auto clip = std::make_shared<AnimationClip>();
                // The clip is named after the timeline and the track's path: "Intro" and "Door"
                // give "Intro:Door".
                clip->name = EntryName(entry) + ":" + anim.path;
                ReadClipFields(*c, *clip, r, Join(at, "clip"));
                // The clip begins at the track's own start: a start of 3 and a length of 1.5 carry
                // the timeline to 4.5. ReadClipFields has to run first, as it settles the length.
                end = std::max(end, anim.start + clip->length);
                anim.clip = std::move(clip);
            }
            asset->animations.push_back(std::move(anim));
        }
    }

    // A given duration wins even when it is shorter than the content. Otherwise the latest end
    // counts: an interval up to 2, an event at 3.5 and a clip ending at 4.5 give 4.5.
    if (!r.Number(entry, "duration", asset->duration, "", false, 0.0f)) asset->duration = end;
    return r.ok ? asset : nullptr;
}

}  // namespace engine
