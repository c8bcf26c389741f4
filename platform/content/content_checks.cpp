/*
 * Keeps a process-wide registry of check functions and runs them over a scene that is built but
 * not started. RunChecks wraps the built scene in a CheckedScene, which leads from objects and
 * components back to their parsed entries, and gives each check a Check that turns messages into
 * located errors and warnings. Loads come in through CheckAtLoad, while CheckSceneFile reads,
 * builds and discards a scene itself. The built and the parsed arrays must share their indices,
 * and the built scene is held by reference, so it has to outlive the run.
 */
#include "platform/content/content_checks.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/field_schema.hpp"
#include "platform/content/scene_reader.hpp"
#include "platform/content/templates.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_obstacle.hpp"
#include "platform/nav/navigation_settings.hpp"
#include "platform/nav/static_nav_mesh.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/layers.hpp"
#include "platform/physics/rigid_body.hpp"

namespace engine::content {

namespace {

// Types are told apart by the address of their TypeInfo, so each one registered here has to stay
// alive and in place for as long as checks may run.
struct Registry {
    std::vector<std::pair<const TypeInfo*, TypeCheckFn>> types;
    std::vector<SceneCheckFn> scenes;
    std::set<const TypeInfo*> standIns;
};

Registry& Checks() {
    // A function-local static is made on first use, so registrations from static initialisers of
    // other source files work in whatever order those run.
    static Registry registry;
    return registry;
}

// "gameModes[1].levels[0].levelsData" -> "/gameModes/1/levels/0/levelsData"
std::string FieldPointer(std::string_view field) {
    std::string out;
    for (char c : field) {
        if (c == '.' || c == '[')
            out += '/';
        else if (c != ']')
            out += c;
    }
    // "lines" gets its slash here and becomes "/lines"; "[0].x" already starts with one from its
    // bracket and becomes "/0/x".
    if (!out.empty() && out.front() != '/') out.insert(out.begin(), '/');
    return out;
}

// Whether the segment from `from` to `to` meets the box, and where it first enters it (`t`, the
// share of the way from 0 to 1; 0 when it starts inside).
bool SegmentHitsBox(const OrientedBox& box, const glm::vec3& from, const glm::vec3& to, float& t) {
    // Both the start and the direction are turned into the box's own axes, where the box is a
    // plain range from -h to h on each axis. The segment meets the box when the shares of the way
    // spent inside the three ranges overlap.
    const glm::quat inv = glm::inverse(box.rotation);
    const glm::vec3 p = inv * (from - box.center);
    const glm::vec3 d = inv * (to - from);
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float h = box.halfExtents[i];
        // Along an axis where the segment hardly moves, the division below would blow up. Such an
        // axis either rules out a hit, when the start lies outside its range, or sets no limit at
        // all.
        if (std::abs(d[i]) < 1e-9f) {
            if (p[i] < -h || p[i] > h) return false;
            continue;
        }
        // Example: p = -3, d = 6 and h = 1 give a = 2/6 and b = 4/6, so the segment is within this
        // range from a third to two thirds of the way. A negative d yields the two in reverse,
        // hence the swap.
        float a = (-h - p[i]) / d[i];
        float b = (h - p[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    t = t0;
    return true;
}

bool BoxHolds(const OrientedBox& box, const glm::vec3& point) {
    const glm::vec3 p = glm::inverse(box.rotation) * (point - box.center);
    // The small margin keeps a point lying on a face inside the box in spite of rounding in the
    // rotation.
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i]) > box.halfExtents[i] + 1e-4f) return false;
    return true;
}

// Looks at the component's own enabled flag and not at whether the objects are active; the cast
// also accepts classes derived from C.
template <class C>
bool EnabledAtOrAbove(const SceneObject& o) {
    for (const SceneObject* s = &o; s; s = s->Parent())
        for (const auto& comp : s->Components())
            if (auto* c = dynamic_cast<const C*>(comp.get()); c && c->Enabled()) return true;
    return false;
}

}  // namespace

// --- the scene ---------------------------------------------------------------------------------

CheckedScene::CheckedScene(World& world, const BuiltScene& built) : world_(world), built_(built) {
    // Null entries are left out of the map but still use up their index, because that index is
    // also used to look up the parsed object.
    for (size_t i = 0; i < built_.objects.size(); ++i)
        if (built_.objects[i]) objectIndex_.emplace(built_.objects[i], i);
    for (size_t i = 0; i < built_.parts.size(); ++i)
        if (built_.parts[i]) partIndex_.emplace(built_.parts[i], i);
    // A component lies in a template when its object's top parent is a template root.
    partInTemplate_.assign(built_.parts.size(), false);
    if (const ParsedScene* s = built_.scene) {
        std::vector<bool> objectInTemplate(s->objects.size(), false);
        for (size_t i = 0; i < s->objects.size(); ++i) {
            const ParsedScene::Object& o = s->objects[i];
            // One forward pass is enough only if parents come before their children in the list: a
            // parent stored later would still read as false here.
            objectInTemplate[i] =
                o.templateRoot || (o.parent != ParsedScene::kNone && objectInTemplate[o.parent]);
            // The bound matters when the built scene has fewer parts than the parsed one
            // describes.
            for (uint32_t p = o.firstComponent; p < o.firstComponent + o.componentCount; ++p)
                if (p < partInTemplate_.size()) partInTemplate_[p] = objectInTemplate[i];
        }
    }
}

CheckedScene::~CheckedScene() = default;

bool CheckedScene::InTemplate(size_t part) const {
    return part < partInTemplate_.size() && partInTemplate_[part];
}

// Splits off the first name and leaves the rest to SceneObject::Find: "/Levels/Picnic/Start" looks
// for a root "Levels" and then "Picnic/Start" below it. An empty path, or one of slashes alone,
// gives null.
SceneObject* CheckedScene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    const std::vector<SceneObject*>* list = &built_.roots;
    // Below the templates folder the second name picks the template. The folder itself is no
    // object, so its bare path gives null.
    if (first == Templates::kFolderName) {
        if (rest.empty()) return nullptr;
        slash = rest.find('/');
        first = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
        list = &built_.templates;
        SceneObject* found = nullptr;
        for (SceneObject* t : *list)
            if (t->Name() == first) found = found ? found : t;
        if (!found)
            if (Templates* templates = world_.Find<Templates>())
                found = templates->FindShared(first);
        if (!found || rest.empty()) return found;
        return found->Find(rest);
    }
    for (SceneObject* r : *list) {
        if (r->Name() != first) continue;
        if (rest.empty()) return r;
        // Roots may share a name, so a miss below one of them goes on to the next root of that
        // name.
        if (SceneObject* hit = r->Find(rest)) return hit;
    }
    return nullptr;
}

// Climbs until it meets an object that was parsed without a parent and writes the path from there,
// so that whatever the loader has put above the scene's roots does not show in it.
std::string CheckedScene::PathOf(const SceneObject& object) const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
        const auto it = objectIndex_.find(o);
        // An object the scene did not describe, such as one added below a built object, still adds
        // its name to the chain, and the climb goes on.
        if (it == objectIndex_.end() || !built_.scene) continue;
        const ParsedScene::Object& desc = built_.scene->objects[it->second];
        if (desc.parent != ParsedScene::kNone) continue;
        std::string path;
        if (desc.templateRoot) {
            path += '/';
            path += Templates::kFolderName;
        }
        for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
            path += '/';
            path += (*c)->Name();
        }
        return path;
    }
    return object.Path();
}

const SceneObject& CheckedScene::TopOf(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        const auto it = objectIndex_.find(o);
        // Unlike PathOf, this gives up at the first object that the scene did not build, even if a
        // known root lies above it.
        if (it == objectIndex_.end() || !built_.scene) return object;
        if (built_.scene->objects[it->second].parent == ParsedScene::kNone) return *o;
    }
    return object;
}

bool CheckedScene::ActiveWith(const SceneObject& object, const SceneObject* switchedOn) const {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        // Only `switchedOn` itself is taken as active; an inactive parent above it still makes the
        // answer false.
        if (o != switchedOn && !o->ActiveSelf()) return false;
        const auto it = objectIndex_.find(o);
        // The scene's own roots are the top: above them is the World (or the loader's hidden
        // root, which is switched in at the end).
        if (it != objectIndex_.end() && built_.scene &&
            built_.scene->objects[it->second].parent == ParsedScene::kNone)
            return true;
    }
    return true;
}

std::vector<const Collider*> CheckedScene::StaticColliders(const SceneObject* switchedOn,
                                                           bool navigationOnly) const {
    const NavigationSettings settings;
    std::vector<const Collider*> out;
    for (size_t i = 0; i < built_.parts.size(); ++i) {
        auto* c = dynamic_cast<const Collider*>(built_.parts[i]);
        // A CharacterController passes the cast to Collider as well, so it has to be excluded by
        // name.
        if (!c || InTemplate(i) || !c->Enabled() || c->isTrigger ||
            dynamic_cast<const CharacterController*>(c))
            continue;
        const SceneObject& o = c->Object();
        // An enabled RigidBody on the object or on a parent means the collider can move, so it
        // does not count as static.
        if (!ActiveWith(o, switchedOn) || EnabledAtOrAbove<RigidBody>(o)) continue;
        if (navigationOnly &&
            (!(LayerBit(o.Layer()) & settings.layerMask) || EnabledAtOrAbove<NavMeshObstacle>(o)))
            continue;
        out.push_back(c);
    }
    return out;
}

const Collider* CheckedScene::FirstHit(const glm::vec3& from, const glm::vec3& to,
                                       const SceneObject* switchedOn, glm::vec3* at) const {
    const Collider* best = nullptr;
    // Starts beyond the largest possible share of 1, so a hit at the very end of the segment still
    // counts. On a tie the collider built first is kept, since the comparison is strict.
    float bestT = 2.0f;
    for (const Collider* c : StaticColliders(switchedOn, true)) {
        float t = 0.0f;
        if (SegmentHitsBox(c->WorldBox(), from, to, t) && t < bestT) {
            bestT = t;
            best = c;
        }
    }
    // `at` is written only on a hit; after a miss the caller's value is unchanged.
    if (best && at) *at = from + (to - from) * bestT;
    return best;
}

const Collider* CheckedScene::ColliderAt(const glm::vec3& point,
                                         const SceneObject* switchedOn) const {
    for (const Collider* c : StaticColliders(switchedOn, true))
        if (BoxHolds(c->WorldBox(), point)) return c;
    return nullptr;
}

const StaticNavMesh& CheckedScene::NavMesh(const SceneObject* switchedOn) {
    const std::vector<const Collider*> colliders = StaticColliders(switchedOn, true);
    // The sorted copy serves as the key, so the cache depends on which colliders are left and not
    // on their order. The boxes below are taken in build order, which keeps memory addresses from
    // affecting the mesh's input.
    std::vector<const Collider*> key = colliders;
    std::sort(key.begin(), key.end());
    auto it = meshes_.find(key);
    if (it == meshes_.end()) {
        std::vector<OrientedBox> boxes;
        boxes.reserve(colliders.size());
        for (const Collider* c : colliders)
            boxes.push_back(c->WorldBox());
        it = meshes_.emplace(std::move(key), std::make_unique<StaticNavMesh>(boxes)).first;
    }
    // The reference stays good for the life of the CheckedScene: entries are never erased, and
    // each mesh has its own allocation.
    return *it->second;
}

std::pair<std::string, std::string> CheckedScene::SiteOf(const Component& component) const {
    const auto it = partIndex_.find(&component);
    if (it == partIndex_.end() || !built_.scene) return {};
    const ParsedScene::Part& part = built_.scene->parts[it->second];
    return {part.file, part.place};
}

std::pair<std::string, std::string> CheckedScene::SiteOf(const SceneObject& object) const {
    const auto it = objectIndex_.find(&object);
    if (it == objectIndex_.end() || !built_.scene) return {};
    const ParsedScene::Object& o = built_.scene->objects[it->second];
    return {o.file, o.place};
}

// --- reporting ---------------------------------------------------------------------------------

ContentError Check::At(const Component& component, std::string_view field,
                       std::string message) const {
    // Example: a component written at "/a/0" with the field "buttons[2].nextPoint" is reported at
    // "/a/0/fields/buttons/2/nextPoint". A component that the scene did not build has no site, so
    // the scene's file stands in.
    auto [file, place] = scene_.SiteOf(component);
    if (file.empty()) file = scene_.File();
    if (!field.empty()) place += "/fields" + FieldPointer(field);
    return {std::move(file),      std::move(place),   scene_.PathOf(component.Object()),
            component.TypeName(), std::string(field), std::move(message)};
}

ContentError Check::At(const SceneObject& object, std::string message) const {
    auto [file, place] = scene_.SiteOf(object);
    if (file.empty()) file = scene_.File();
    return {std::move(file), std::move(place), scene_.PathOf(object), "", "", std::move(message)};
}

void Check::Error(std::string_view field, std::string message) {
    // Without a component, as in a scene check, the entry carries just the scene's file, the field
    // and the message.
    if (component_)
        errors_.push_back(At(*component_, field, std::move(message)));
    else
        errors_.push_back({scene_.File(), "", "", "", std::string(field), std::move(message)});
}

void Check::Warning(std::string_view field, std::string message) {
    if (component_)
        warnings_.push_back(At(*component_, field, std::move(message)));
    else
        warnings_.push_back({scene_.File(), "", "", "", std::string(field), std::move(message)});
}

void Check::ErrorAt(const Component& component, std::string_view field, std::string message) {
    errors_.push_back(At(component, field, std::move(message)));
}

void Check::WarningAt(const Component& component, std::string_view field, std::string message) {
    warnings_.push_back(At(component, field, std::move(message)));
}

void Check::ErrorAt(const SceneObject& object, std::string message) {
    errors_.push_back(At(object, std::move(message)));
}

void Check::WarningAt(const SceneObject& object, std::string message) {
    warnings_.push_back(At(object, std::move(message)));
}

// --- events ------------------------------------------------------------------------------------

namespace {

// Walks schema and value side by side: records go field by field and arrays element by element
// until an event is reached. Other kinds hold nothing to collect, and an array whose schema has no
// element access is passed over.
void CollectCalls(const ValueSchema& schema, void* value, std::vector<const EventCall*>& out) {
    switch (schema.kind) {
        case FieldKind::Event:
            for (const EventCall& call : static_cast<Event*>(value)->calls)
                out.push_back(&call);
            break;
        case FieldKind::Record:
            for (const FieldSchema& f : schema.fields)
                CollectCalls(f.type(), f.address(value), out);
            break;
        case FieldKind::Array:
            if (schema.at)
                for (size_t i = 0; i < schema.count(value); ++i)
                    CollectCalls(schema.element(), schema.at(value, i), out);
            break;
        default:
            break;
    }
}

}  // namespace

// The pointers lead into the component's own events, so they hold only while the component lives
// and its call lists are unchanged. A type without a schema or a record accessor gives an empty
// list.
std::vector<const EventCall*> AuthoredCalls(const Component& component) {
    std::vector<const EventCall*> out;
    const TypeInfo& type = component.Type();
    if (!type.schema || !type.record) return out;
    // Only read: the record accessor takes the component as it is stored.
    CollectCalls(type.schema(), type.record(const_cast<Component&>(component)), out);
    return out;
}

// --- running -----------------------------------------------------------------------------------

CheckFindings RunChecks(World& world, const BuiltScene& built, bool full) {
    CheckFindings found;
    // One CheckedScene serves the whole run, so a navigation mesh built for one check is reused by
    // the later ones.
    CheckedScene scene(world, built);
    const Registry& registry = Checks();
    auto failed = [&](Check& check, const Component* c, const char* what) {
        const std::string message =
            fmt::format("the check of {} failed: {}", c ? c->TypeName() : "the scene", what);
        if (c)
            check.ErrorAt(*c, "", message);
        else
            check.Error("", message);
    };
    // Catches whatever a check throws, so that one broken check becomes an error in the findings
    // and the rest still run. Anything it reported before throwing is kept.
    auto run = [&](Check& check, const Component* c, const auto& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            failed(check, c, e.what());
        } catch (...) {
            failed(check, c, "an unknown exception");
        }
    };
    if (!registry.types.empty())
        for (size_t i = 0; i < built.parts.size(); ++i) {
            const Component* c = built.parts[i];
            if (!c || scene.InTemplate(i)) continue;
            for (const auto& [type, fn] : registry.types) {
                // A component may match several registered types, and the check of each one runs
                // on it. A type without an instance test is skipped.
                if (!type->isInstance || !type->isInstance(*c)) continue;
                Check check(scene, full, c, found.errors, found.warnings);
                run(check, c, [&] { fn(*c, check); });
            }
        }
    for (const SceneCheckFn& fn : registry.scenes) {
        Check check(scene, full, nullptr, found.errors, found.warnings);
        run(check, nullptr, [&] { fn(check); });
    }
    return found;
}

void CheckAtLoad(World& world, const BuiltScene& built, LoadResult& result) {
    CheckFindings found = RunChecks(world, built, false);
    for (const ContentError& w : found.warnings)
        world.GetLog().Warning("{}", w.ToString());
    // Appends to the errors already in `result`, so those of earlier steps of the load survive.
    result.errors.insert(result.errors.end(), std::make_move_iterator(found.errors.begin()),
                         std::make_move_iterator(found.errors.end()));
}

SceneCheckResult CheckSceneFile(World& world, const std::filesystem::path& file, bool full) {
    SceneReader reader;
    reader.AddFile(file);
    const std::shared_ptr<ParsedScene> scene = reader.Finish();
    SceneCheckResult result;
    result.filesRead = scene->filesRead;
    ErrorList errors(scene->maxErrors);
    errors.Append(scene->errors);
    // Staged: built under the loader's hidden root, where nothing runs, and only shared
    // templates count as taken names, as for a load that replaces the running scene.
    SceneBuild build(world, scene);
    // Runs even when reading has found errors, so one pass lists the problems of both steps.
    // Building needs the list to be empty.
    build.Check(errors, true);
    if (errors.Empty()) {
        // A budget of the scene's full total builds it in one call instead of in slices.
        build.BuildSome(build.Total());
        CheckFindings found = RunChecks(world, build.Contents(), full);
        errors.Append(found.errors);
        // Warnings come from the component and scene checks alone, so a scene stopped by earlier
        // errors returns none.
        result.warnings = std::move(found.warnings);
        // Comes after the checks, which look at the live objects; the findings hold their own
        // strings and do not need them any more.
        build.Discard();
    }
    result.errors = errors.Take();
    return result;
}

// --- registry ----------------------------------------------------------------------------------

void AddTypeCheck(const TypeInfo& type, TypeCheckFn fn) {
    Checks().types.emplace_back(&type, std::move(fn));
}

void AddSceneCheck(SceneCheckFn fn) {
    Checks().scenes.push_back(std::move(fn));
}

void MarkStandIn(const TypeInfo& type) {
    Checks().standIns.insert(&type);
}

bool IsStandIn(const TypeInfo& type) {
    return Checks().standIns.count(&type) != 0;
}

}  // namespace engine::content
