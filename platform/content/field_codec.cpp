/*
 * Converts between JSON and C++ values, driven by ValueSchema: a schema tells what kind of value
 * lies at an address and supplies the accessors for it. Reading checks the JSON and writes into
 * the record in place, gathers errors instead of stopping at the first, and queues object
 * references by address to be set later, so the record must not move until they are resolved.
 * Writing emits what differs from a base record, which means a reader must start from the same
 * base to get the value back. Two further walks over the same schemas collect and label the
 * reference slots.
 */
#include "platform/content/field_codec.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/json_file.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/type_registry.hpp"

namespace engine::content {

using nlohmann::json;

// --- places ------------------------------------------------------------------------------------

namespace {

// Follows the parent links from the innermost place outwards, then reverses the result, so the
// chain starts at the document.
std::vector<const JsonPlace*> Chain(const JsonPlace* p) {
    std::vector<const JsonPlace*> chain;
    for (; p; p = p->parent)
        chain.push_back(p);
    return {chain.rbegin(), chain.rend()};
}

// Escapes a key as JSON Pointer asks: "a/b~c" becomes "a~1b~0c". Working character by character
// keeps the '~' of an escape just written from being escaped again.
void AppendEscaped(std::string& out, std::string_view key) {
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

std::string Quoted(std::string_view s) {
    constexpr size_t kMax = 80;  // keep messages short when the input is huge
    if (s.size() > kMax) return fmt::format("'{}...'", s.substr(0, kMax));
    return fmt::format("'{}'", s);
}

// An asset field is named after its registered asset kind; when the kind is not registered, the
// schema's type name stands in.
std::string KindName(const ValueSchema& s) {
    if (s.kind != FieldKind::Asset) return s.typeName;
    if (const AssetKind* k = AssetKinds::Instance().Find(s.assetType)) return k->name;
    return s.typeName;
}

}  // namespace

namespace {
// Recurses to the parent before appending its own part, so the parts come out outermost first
// without building a chain.
void AppendPointer(const JsonPlace* p, std::string& out) {
    if (!p || !p->parent) return;  // the document itself
    AppendPointer(p->parent, out);
    out += '/';
    if (p->isIndex)
        out += std::to_string(p->index);
    else
        AppendEscaped(out, p->key);
}
}  // namespace

std::string JsonPlace::Pointer() const {
    std::string out;
    out.reserve(64);
    AppendPointer(this, out);
    // Nothing was appended, so the place is the document itself; "/" keeps the message from
    // showing a blank place.
    return out.empty() ? "/" : out;
}

// Builds the name from the parts below the innermost place marked fieldsRoot. With the parts
// "items", 2 and "speed" below it, the result is "items[2].speed". When no place is marked, start
// stays at the chain's end and the name is empty.
std::string JsonPlace::FieldName() const {
    const auto chain = Chain(this);
    size_t start = chain.size();
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i]->fieldsRoot) start = i + 1;
    std::string out;
    for (size_t i = start; i < chain.size(); ++i) {
        if (chain[i]->isIndex)
            out += fmt::format("[{}]", chain[i]->index);
        else {
            if (!out.empty()) out += '.';
            out += chain[i]->key;
        }
    }
    return out;
}

// --- reading -----------------------------------------------------------------------------------

void FieldReader::Error(const JsonPlace& place, const ReadContext& ctx, std::string message) {
    ContentError e;
    e.file = ctx.file;
    e.place = place.Pointer();
    e.object = ctx.object;
    e.component = ctx.component;
    e.field = place.FieldName();
    e.message = std::move(message);
    errors_.Add(std::move(e));
}

// Walks the keys of the JSON, not the fields of the schema, so a field that content leaves out
// keeps the value the record already has. A key that is unknown or holds a bad value is reported,
// and the remaining keys are still read.
void FieldReader::ReadRecord(const ValueSchema& schema, void* record, const json& fields,
                             const JsonPlace& place, const ReadContext& ctx) {
    if (!fields.is_object()) {
        Error(place, ctx,
              fmt::format("expected an object of {} fields, got {}", schema.typeName,
                          JsonTypeName(fields)));
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Once the list is full, reading stops early and leaves the record partly filled.
        if (errors_.Full()) return;
        const JsonPlace here = place.Key(it.key());
        const FieldSchema* f = schema.FindField(it.key());
        if (!f) {
            std::string known;
            for (auto& k : schema.fields)
                known += (known.empty() ? "" : ", ") + std::string(k.name);
            Error(here, ctx,
                  fmt::format("unknown field {} of {}{}", Quoted(it.key()), schema.typeName,
                              known.empty() ? std::string(" (it has no authored fields)")
                                            : " (fields: " + known + ")"));
            continue;
        }
        ReadValue(f->type(), f->address(record), it.value(), here, ctx);
    }
}

// Fills `out` element by element, so after a failure it may hold the first few numbers. Callers
// therefore read into a local buffer and store it only on true: for [1, "x", 3] the error points
// at index 1 and the field is unchanged.
bool FieldReader::ReadNumberArray(const json& j, int n, float* out, const JsonPlace& place,
                                  const ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != static_cast<size_t>(n)) {
        Error(place, ctx,
              fmt::format("expected {} as an array of {} numbers, got {}", what, n,
                          j.is_array() ? fmt::format("{} elements", j.size()) : JsonTypeName(j)));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const json& e = j[static_cast<size_t>(i)];
        if (!e.is_number()) {
            Error(place.Index(i), ctx, fmt::format("expected a number, got {}", JsonTypeName(e)));
            return false;
        }
        const double d = e.get<double>();
        // The range is checked on the double, before narrowing: 1e39 is finite as a double but
        // lies beyond FLT_MAX, and converting it to float would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
            Error(place.Index(i), ctx, fmt::format("{} is out of range for a float", d));
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Queues a reference for later instead of looking up its target. `ref` is the raw address of the
// slot, so whatever holds it must stay alive and in place until the queue is worked off; the
// schema is kept by address too. `required` is the component type the target must offer, or null
// when any object will do.
void FieldReader::AddRef(void* ref, const ValueSchema& schema, const TypeInfo* required,
                         std::string path, const JsonPlace& place, const ReadContext& ctx) {
    PendingRef p;
    p.ref = ref;
    p.schema = &schema;
    p.required = required;
    p.path = std::move(path);
    p.where.file = ctx.file;
    // The place is rendered to text now because places are locals of the reading functions and are
    // gone by the time the queue is used.
    p.where.place = place.Pointer();
    p.where.object = ctx.object;
    p.where.component = ctx.component;
    p.where.field = place.FieldName();
    refs_.push_back(std::move(p));
}

// Each simple kind checks the JSON fully before it stores, so a refused value leaves the field as
// it was. Records are merged field by field, while arrays and events are rebuilt and can end up
// partly filled after an error.
void FieldReader::ReadValue(const ValueSchema& s, void* v, const json& j, const JsonPlace& place,
                            const ReadContext& ctx) {
    auto expect = [&](std::string_view what) {
        Error(place, ctx, fmt::format("expected {}, got {}", what, JsonTypeName(j)));
    };
    switch (s.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return expect("true or false");
            *static_cast<bool*>(v) = j.get<bool>();
            return;
        case FieldKind::Int: {
            if (!j.is_number_integer()) return expect("an integer");
            int64_t x = 0;
            // Values above INT64_MAX are caught before the conversion to signed. Otherwise
            // 9223372036854775808 would wrap to the lowest int64_t, and a field whose bounds span
            // the whole int64_t range would accept it.
            if (j.is_number_unsigned()) {
                const uint64_t u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(INT64_MAX)) {
                    Error(place, ctx,
                          fmt::format("{} is out of range ({}..{})", u, s.minInt, s.maxInt));
                    return;
                }
                x = static_cast<int64_t>(u);
            } else {
                x = j.get<int64_t>();
            }
            // The bounds belong to the field: with 0..255, a 256 is reported and not cut down to
            // fit.
            if (x < s.minInt || x > s.maxInt) {
                Error(place, ctx,
                      fmt::format("{} is out of range ({}..{})", x, s.minInt, s.maxInt));
                return;
            }
            s.setInt(v, x);
            return;
        }
        case FieldKind::Float: {
            if (!j.is_number()) return expect("a number");
            const double d = j.get<double>();
            // The FLT_MAX limit applies to float fields alone; 1e39 is refused there but stored in
            // a double.
            if (!std::isfinite(d) || (!s.isDouble && std::fabs(d) > FLT_MAX)) {
                Error(place, ctx, fmt::format("{} is out of range for a {}", d, s.typeName));
                return;
            }
            s.setFloat(v, d);
            return;
        }
        case FieldKind::String:
            if (!j.is_string()) return expect("a string");
            *static_cast<std::string*>(v) = j.get<std::string>();
            return;
        case FieldKind::Vector: {
            // The buffer holds four numbers, so a vector schema's size must not exceed 4.
            float f[4] = {};
            if (!ReadNumberArray(j, s.size, f, place, ctx, s.typeName.c_str())) return;
            for (int i = 0; i < s.size; ++i)
                s.setComponent(v, i, f[i]);
            return;
        }
        case FieldKind::Quat: {
            float f[3] = {};
            // Content gives three angles while the field stores a quaternion; WriteValue turns it
            // back into angles.
            if (!ReadNumberArray(j, 3, f, place, ctx, "a rotation (Euler angles in degrees)"))
                return;
            *static_cast<glm::quat*>(v) = EulerToQuat(glm::vec3(f[0], f[1], f[2]));
            return;
        }
        case FieldKind::Enum: {
            // The list of names grows while the search runs, so it is complete exactly when no
            // enumerator matched and the message needs it. Names must match exactly, including
            // case.
            std::string names;
            for (auto& e : s.enumerators) {
                if (j.is_string() && j.get_ref<const std::string&>() == e.name) {
                    s.setInt(v, e.value);
                    return;
                }
                names += (names.empty() ? "" : ", ") + std::string(e.name);
            }
            if (j.is_string())
                Error(place, ctx,
                      fmt::format("unknown {} value {} (one of: {})", s.typeName,
                                  Quoted(j.get_ref<const std::string&>()), names));
            else
                expect(fmt::format("a {} name (one of: {})", s.typeName, names));
            return;
        }
        case FieldKind::Record:
            ReadRecord(s, v, j, place, ctx);
            return;
        case FieldKind::Array: {
            if (!j.is_array()) return expect("an array");
            const ValueSchema& e = s.element();
            // Elements start from their default, as the writer assumes.
            s.resize(v, 0);
            // The final size is set before any element is read. References inside elements are
            // queued by address, and growing the array later could move them.
            s.resize(v, j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                if (errors_.Full()) return;
                // Packed bools have no address to pass to ReadValue, so they are checked here and
                // set by index. A wrong element is reported and keeps its default, and the ones
                // after it are still read.
                if (s.getBool) {
                    if (!j[i].is_boolean()) {
                        Error(place.Index(i), ctx,
                              fmt::format("expected true or false, got {}", JsonTypeName(j[i])));
                        continue;
                    }
                    s.setBool(v, i, j[i].get<bool>());
                } else {
                    ReadValue(e, s.at(v, i), j[i], place.Index(i), ctx);
                }
            }
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            // Null can be applied at once because there is nothing to look up. A path is queued
            // instead, and the slot keeps its earlier value until the queue is resolved.
            if (j.is_null()) {
                s.setRef(v, nullptr);
                return;
            }
            if (!j.is_string() || j.get_ref<const std::string&>().empty() ||
                j.get_ref<const std::string&>()[0] != '/')
                return expect("an absolute object path such as \"/Canvas/Win\", or null");
            // A component reference is written as the path of its object; the target type travels
            // along as the component required there.
            AddRef(v, s, s.kind == FieldKind::ComponentRef ? &s.target() : nullptr,
                   j.get<std::string>(), place, ctx);
            return;
        }
        case FieldKind::Asset: {
            if (!j.is_null() && !j.is_string())
                return expect(fmt::format("the name of a {} asset, or null", KindName(s)));
            const std::string name = j.is_null() ? std::string() : j.get<std::string>();
            // With a deferred list, names are queued without being checked against the assets, so
            // an unknown name raises no error here. Whoever works off the list has to look it up,
            // and the queued address must still be valid then.
            if (deferredAssets_) {
                PendingAsset a;
                a.asset = v;
                a.schema = &s;
                a.name = name;
                a.where = {std::string(ctx.file),      place.Pointer(),   std::string(ctx.object),
                           std::string(ctx.component), place.FieldName(), ""};
                deferredAssets_->push_back(std::move(a));
                return;
            }
            if (j.is_null()) {
                // Without an asset source a null is accepted and the field stays as it is, whereas
                // a name without one is reported as unknown below.
                if (assets_) s.setAsset(v, *assets_, "");
                return;
            }
            if (!assets_ || !assets_->Has(s.assetType, name)) {
                Error(place, ctx, UnknownAssetMessage(s, name));
                return;
            }
            s.setAsset(v, *assets_, name);
            return;
        }
        case FieldKind::Event:
            ReadEvent(v, j, place, ctx, s.eventValueArg);
            return;
        case FieldKind::Unsupported:
            Error(place, ctx,
                  fmt::format("this field's type ({}) cannot be set from content", s.typeName));
            return;
    }
}

// Works in two passes. The first checks every call and fills in its component, method and
// argument; the second queues the object references, for complete calls alone. Old calls are
// cleared first, so a value that is not an array leaves the event without calls.
void FieldReader::ReadEvent(void* value, const json& j, const JsonPlace& place,
                            const ReadContext& ctx, ArgKind valueArg) {
    Event& event = *static_cast<Event*>(value);
    event.calls.clear();
    if (!j.is_array()) {
        Error(place, ctx,
              fmt::format("expected an event: an array of calls "
                          "{{\"object\", \"component\", \"method\", \"argument\"}}, got {}",
                          JsonTypeName(j)));
        return;
    }
    // One slot per JSON element, usable or not, so that an index means the same call here, in
    // `later` and in the error places.
    event.calls.resize(j.size());
    struct Later {
        size_t call;
        const TypeInfo* type;
        std::string objectPath;
        std::string argumentPath;  // for object arguments
    };
    std::vector<Later> later;
    for (size_t i = 0; i < j.size(); ++i) {
        if (errors_.Full()) return;
        const json& c = j[i];
        const JsonPlace at = place.Index(i);
        if (!c.is_object()) {
            Error(at, ctx, fmt::format("expected an event call object, got {}", JsonTypeName(c)));
            continue;
        }
        // An unknown key drops the call, but its other parts are still checked so that one read
        // reports all of their problems.
        bool ok = true;
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "object" && it.key() != "component" && it.key() != "method" &&
                it.key() != "argument") {
                Error(at.Key(it.key()), ctx,
                      fmt::format("unknown key {} of an event call (object, component, method, "
                                  "argument)",
                                  Quoted(it.key())));
                ok = false;
            }
        // Returns a pointer into the JSON, valid as long as `c` is, or null once the problem has
        // been reported. A string it returns is never empty, which the look at the first character
        // of the object path below relies on.
        auto text = [&](const char* key, const char* what) -> const std::string* {
            auto f = c.find(key);
            if (f == c.end()) {
                Error(at, ctx, fmt::format("event call without \"{}\" ({})", key, what));
                return nullptr;
            }
            if (!f->is_string() || f->get_ref<const std::string&>().empty()) {
                Error(at.Key(key), ctx, fmt::format("expected {}, got {}", what, JsonTypeName(*f)));
                return nullptr;
            }
            return &f->get_ref<const std::string&>();
        };
        const std::string* object = text("object", "the path of the target object");
        const std::string* component = text("component", "a component type name");
        const std::string* method = text("method", "a method name");
        if (object && (*object)[0] != '/') {
            Error(at.Key("object"), ctx,
                  fmt::format("expected an absolute object path such as \"/Manager\", got {}",
                              Quoted(*object)));
            object = nullptr;
        }
        const TypeInfo* type = nullptr;
        // The method is looked up only when the type was found, so a misspelled component gives
        // one error rather than a second one about its method.
        if (component) {
            type = TypeRegistry::Instance().Find(*component);
            if (!type)
                Error(at.Key("component"), ctx,
                      fmt::format("unknown component type {}", Quoted(*component)));
        }
        const MethodInfo* m = nullptr;
        if (type && method) {
            m = type->FindMethod(*method);
            if (!m) {
                std::string names;
                for (auto& x : type->methods)
                    names += (names.empty() ? "" : ", ") + x.name;
                Error(at.Key("method"), ctx,
                      fmt::format("{} has no public method {} that content may call{}", type->name,
                                  Quoted(*method),
                                  names.empty() ? std::string() : " (methods: " + names + ")"));
            }
        }
        // Errors for these parts are already recorded; the argument is judged only when the method
        // is known, since the method decides its type.
        if (!object || !type || !m || !ok) continue;

        EventCall& call = event.calls[i];
        call.component = *component;
        call.method = *method;
        Later l{i, type, *object, {}};
        const auto arg = c.find("argument");
        const JsonPlace argAt = at.Key("argument");
        const bool has = arg != c.end();
        auto argError = [&](std::string_view what) {
            Error(argAt, ctx,
                  fmt::format("{}.{} takes {}, got {}", type->name, m->name, what,
                              has ? JsonTypeName(*arg) : "no argument"));
        };
        // A value event hands its value to a call that authors no argument of its own.
        const bool takesEventValue = !has && valueArg != ArgKind::None && m->arg == valueArg;
        // Say the event passes a float: a float method written without "argument" goes through the
        // None case and call.argument is left alone. An int method without one still reaches its
        // own case and is refused, and a written argument is used in place of the event's value.
        switch (takesEventValue ? ArgKind::None : m->arg) {
            case ArgKind::None:
                if (has) {
                    Error(argAt, ctx, fmt::format("{}.{} takes no argument", type->name, m->name));
                    // Continues the loop over calls, not the switch, so the call never reaches
                    // `later` and no reference is queued for it. The other cases refuse an
                    // argument the same way.
                    continue;
                }
                break;
            case ArgKind::Int:
                if (!has || !arg->is_number_integer()) {
                    argError("an integer");
                    continue;
                }
                // Unsigned numbers are compared as unsigned, because 18446744073709551615 read as
                // int64_t would be -1 and pass the range check.
                if (arg->is_number_unsigned()
                        ? arg->get<uint64_t>() > INT32_MAX
                        : (arg->get<int64_t>() < INT32_MIN || arg->get<int64_t>() > INT32_MAX)) {
                    Error(argAt, ctx, "the argument is out of range for an int");
                    continue;
                }
                call.argument = static_cast<int>(arg->get<int64_t>());
                break;
            case ArgKind::Float: {
                // Whole numbers count too: 2 is stored as 2.0f.
                if (!has || !arg->is_number()) {
                    argError("a number");
                    continue;
                }
                const double d = arg->get<double>();
                if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
                    Error(argAt, ctx, "the argument is out of range for a float");
                    continue;
                }
                call.argument = static_cast<float>(d);
                break;
            }
            case ArgKind::Bool:
                if (!has || !arg->is_boolean()) {
                    argError("true or false");
                    continue;
                }
                call.argument = arg->get<bool>();
                break;
            case ArgKind::String:
                if (!has || !arg->is_string()) {
                    argError("a string");
                    continue;
                }
                call.argument = arg->get<std::string>();
                break;
            case ArgKind::Object:
                if (!has || !(arg->is_null() || arg->is_string())) {
                    argError("an object path or null");
                    continue;
                }
                // Set even for null, so the argument holds an empty reference rather than nothing.
                // The second pass also needs this alternative in place, since it takes the
                // reference's address with std::get.
                call.argument = Ref<SceneObject>();
                if (arg->is_string()) {
                    const std::string& p = arg->get_ref<const std::string&>();
                    if (p.empty() || p[0] != '/') {
                        argError("an absolute object path");
                        continue;
                    }
                    l.argumentPath = p;
                }
                break;
        }
        later.push_back(std::move(l));
    }
    // The calls are all in place: their addresses stay put from here on.
    const ValueSchema& objectRef = SchemaOf<Ref<SceneObject>>();
    for (auto& l : later) {
        EventCall& call = event.calls[l.call];
        const JsonPlace at = place.Index(l.call);
        // The slot refers to an object, yet the call needs a component on it, so the component
        // type is passed as the required one. The argument's reference below has no such demand.
        AddRef(&call.object, objectRef, l.type, l.objectPath, at.Key("object"), ctx);
        if (!l.argumentPath.empty())
            AddRef(&std::get<Ref<SceneObject>>(call.argument), objectRef, nullptr, l.argumentPath,
                   at.Key("argument"), ctx);
    }
}

std::string UnknownAssetMessage(const ValueSchema& schema, std::string_view name) {
    return fmt::format("unknown {} asset {}", KindName(schema), Quoted(name));
}

namespace {

// Adds the address of each reference and asset slot at or below `v`. The order is fixed: fields as
// in the schema, elements by index, a call's object before its argument. The addresses hold only
// until an array or event in the record is resized.
void CollectValueSlots(const ValueSchema& s, void* v, std::vector<void*>& out) {
    switch (s.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::Asset:
            out.push_back(v);
            return;
        case FieldKind::Record:
            CollectBindingSlots(s, v, out);
            return;
        case FieldKind::Array: {
            if (!s.at) return;  // packed bools
            // The element kind is judged once, so an array of numbers is left without visiting its
            // elements.
            const ValueSchema& e = s.element();
            switch (e.kind) {
                case FieldKind::ObjectRef:
                case FieldKind::ComponentRef:
                case FieldKind::Asset:
                case FieldKind::Record:
                case FieldKind::Array:
                case FieldKind::Event:
                    break;
                default:
                    return;  // plain values hold no slots
            }
            const size_t n = s.count(v);
            for (size_t i = 0; i < n; ++i)
                CollectValueSlots(e, s.at(v, i), out);
            return;
        }
        case FieldKind::Event:
            for (EventCall& call : static_cast<Event*>(v)->calls) {
                out.push_back(&call.object);
                // Yields null unless the argument is an object reference, so numbers, strings and
                // calls without an argument add no second slot.
                if (auto* object = std::get_if<Ref<SceneObject>>(&call.argument))
                    out.push_back(object);
            }
            return;
        default:
            return;
    }
}

}  // namespace

// Calls CollectValueSlots for each field, which calls back here for nested records, so slots at
// any depth end up in one flat list.
void CollectBindingSlots(const ValueSchema& schema, void* record, std::vector<void*>& out) {
    for (const FieldSchema& f : schema.fields)
        CollectValueSlots(f.type(), f.address(record), out);
}

// Gives each reference the name of the field that holds it, taken from the innermost record.
// Elements of an array share the array's name without an index: three references in "targets" are
// all labelled "targets". Events and arrays of arrays are passed over.
void LabelRefs(const ValueSchema& schema, void* record) {
    for (const FieldSchema& f : schema.fields) {
        const ValueSchema& t = f.type();
        void* v = f.address(record);
        switch (t.kind) {
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
                t.labelRef(v, f.name);
                break;
            case FieldKind::Record:
                LabelRefs(t, v);
                break;
            case FieldKind::Array: {
                if (!t.at) break;
                const ValueSchema& e = t.element();
                const size_t n = t.count(v);
                if (e.kind == FieldKind::ObjectRef || e.kind == FieldKind::ComponentRef) {
                    for (size_t i = 0; i < n; ++i)
                        e.labelRef(t.at(v, i), f.name);
                } else if (e.kind == FieldKind::Record) {
                    for (size_t i = 0; i < n; ++i)
                        LabelRefs(e, t.at(v, i));
                }
                break;
            }
            default:
                break;
        }
    }
}

// --- writing -----------------------------------------------------------------------------------

double CanonicalFloat(float f) {
    // Prints the shortest decimal that reads back as the same float, then parses it as a double.
    // Widening 0.1f directly would give 0.10000000149011612 in the JSON; by way of the text it
    // becomes 0.1.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    // The plain widened value remains if parsing fails, since from_chars then leaves `d`
    // untouched.
    double d = f;
    std::from_chars(buf, r.ptr, d);
    return d;
}

// Brings an angle into 0 up to but not including 360, rounded to three decimals, so equal
// directions are written alike: -90 becomes 270 and 720 becomes 0.
double CanonicalAngle(float degrees) {
    double a = std::fmod(static_cast<double>(degrees), 360.0);
    if (a < 0) a += 360.0;
    a = std::round(a * 1000.0) / 1000.0;
    // Rounding can climb back to the upper end: -0.0001 becomes 359.9999, rounds to 360 and must
    // wrap to 0.
    if (a >= 360.0) a -= 360.0;
    return a == 0.0 ? 0.0 : a;  // no -0
}

// A component is given by the path of its object, so two components on one object have the same
// path and the field's type has to tell them apart. Null gives an empty path, which the writer
// turns into JSON null.
std::string PathOf(const EngineObject* target) {
    if (!target) return {};
    if (auto* o = dynamic_cast<const SceneObject*>(target)) return o->Path();
    if (auto* c = dynamic_cast<const Component*>(target)) return c->Object().Path();
    return {};
}

FieldWriter::FieldWriter() = default;
FieldWriter::~FieldWriter() = default;

// Builds the default value of a schema on first use and keeps it for the life of the writer, keyed
// by the schema's address. A schema that cannot make a default is remembered as null, which
// WriteRecord takes as having nothing to compare with.
const void* FieldWriter::DefaultOf(const ValueSchema& schema) {
    auto it = defaults_.find(&schema);
    if (it != defaults_.end()) return it->second.get();
    std::shared_ptr<void> d = schema.makeDefault ? schema.makeDefault() : nullptr;
    // Taken before the move, which empties `d`; the object itself stays where it is.
    const void* p = d.get();
    defaults_.emplace(&schema, std::move(d));
    return p;
}

// Writes the fields that differ from `base`, or from the type's default when no base is given. If
// speed is 5 in both, it is left out, and ReadRecord will then leave that field alone. With
// neither a base nor a default, every supported field is written.
json FieldWriter::WriteRecord(const ValueSchema& schema, const void* record, const void* base) {
    if (!base) base = DefaultOf(schema);
    json out = json::object();
    for (const FieldSchema& f : schema.fields) {
        const ValueSchema& t = f.type();
        if (t.kind == FieldKind::Unsupported) continue;
        // The accessors take mutable addresses; writing never changes the value.
        const void* v = f.address(const_cast<void*>(record));
        const void* b = base ? f.address(const_cast<void*>(base)) : nullptr;
        if (t.kind == FieldKind::Record) {
            // A nested record is compared with the same member of the base, not with its own
            // type's default. If the base has x 1, y 2 and the value has x 1, y 3, only y is
            // written; an empty result means no difference and is dropped.
            json sub = WriteRecord(t, v, b);
            if (!b || !sub.empty()) out[f.name] = std::move(sub);
            continue;
        }
        json value = WriteValue(t, v);
        // Compares the JSON forms, so differences that the written form cannot show do not count:
        // an angle 0.0001 degrees away from 0 equals it. An array is compared as a whole, and one
        // changed element writes all of them.
        if (b && value == WriteValue(t, b)) continue;
        out[f.name] = std::move(value);
    }
    return out;
}

json FieldWriter::WriteValue(const ValueSchema& s, const void* v) {
    switch (s.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(v);
        case FieldKind::Int:
            return s.getInt(v);
        case FieldKind::Float:
            // Doubles are written as they are; the detour through text is for floats, whose
            // widened digits would be noise.
            return s.isDouble ? s.getFloat(v) : CanonicalFloat(static_cast<float>(s.getFloat(v)));
        case FieldKind::String:
            return *static_cast<const std::string*>(v);
        case FieldKind::Vector: {
            json a = json::array();
            for (int i = 0; i < s.size; ++i)
                a.push_back(CanonicalFloat(s.getComponent(v, i)));
            return a;
        }
        case FieldKind::Quat: {
            const glm::vec3 e = QuatToEuler(*static_cast<const glm::quat*>(v));
            return json::array({CanonicalAngle(e.x), CanonicalAngle(e.y), CanonicalAngle(e.z)});
        }
        case FieldKind::Enum: {
            const int64_t x = s.getInt(v);
            for (auto& e : s.enumerators)
                if (e.value == x) return e.name;
            return x;  // a value without a name: written as is, and refused when read
        }
        case FieldKind::Record:
            // Reached for records inside arrays, where no base element exists. They are compared
            // with their type's default, matching the reader, which starts new elements from it;
            // an element equal to the default still appears as {} and keeps its position.
            return WriteRecord(s, v, nullptr);
        case FieldKind::Array: {
            json a = json::array();
            const size_t n = s.count(v);
            if (s.getBool) {
                for (size_t i = 0; i < n; ++i)
                    a.push_back(s.getBool(v, i));
                return a;
            }
            const ValueSchema& e = s.element();
            for (size_t i = 0; i < n; ++i)
                a.push_back(WriteValue(e, s.at(const_cast<void*>(v), i)));
            return a;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            const std::string p = PathOf(s.getRef(v));
            // A reference without a path becomes null, which the reader takes as a cleared
            // reference; it would refuse an empty string.
            return p.empty() ? json() : json(p);
        }
        case FieldKind::Asset: {
            const std::string& name = s.assetName(v);
            return name.empty() ? json() : json(name);
        }
        case FieldKind::Event: {
            json a = json::array();
            for (const EventCall& call : static_cast<const Event*>(v)->calls) {
                json c = json::object();
                const std::string p = PathOf(call.object.Get());
                c["object"] = p.empty() ? json() : json(p);
                c["component"] = call.component;
                c["method"] = call.method;
                std::visit(
                    [&](auto& arg) {
                        using A = std::decay_t<decltype(arg)>;
                        // A call without an argument gets no "argument" key, so when read back it
                        // can still take the event's value. An empty object reference is written
                        // as null instead, which keeps the two cases apart.
                        if constexpr (std::is_same_v<A, std::monostate>) {
                        } else if constexpr (std::is_same_v<A, float>) {
                            c["argument"] = CanonicalFloat(arg);
                        } else if constexpr (std::is_same_v<A, Ref<SceneObject>>) {
                            const std::string ap = PathOf(arg.Get());
                            c["argument"] = ap.empty() ? json() : json(ap);
                        } else {
                            c["argument"] = arg;
                        }
                    },
                    call.argument);
                a.push_back(std::move(c));
            }
            return a;
        }
        case FieldKind::Unsupported:
            return json();
    }
    return json();
}

}  // namespace engine::content
