#pragma once
// Checks of component types: what a component's authored values must be for the game to work,
// looked at on the assembled scene before any of it runs, each time a content scene loads and
// under `hearthwick --check-content` (docs/subsystems/content.md, "Checks of a component type").
//
// A type registers its check next to itself, in a .cpp of the game:
//
//   ENGINE_REGISTER_CHECK(ChatBox, [](const ChatBox& box, engine::content::Check& check) {
//       if (box.lines.size() < 2) check.Error("lines", "a first talk needs two lines or more");
//   });
//
// and a check of a whole scene (objects by tag, the catalogue against the scene) registers with
// ENGINE_REGISTER_SCENE_CHECK(fn), fn taking a Check& alone. A check gets its component as
// built: fields set, references and assets bound, the object in its place in the tree, nothing
// created, enabled or run. Through the Check it reports errors and warnings at the component's
// file and place (or at another component or object), and through Scene() it looks at the rest
// of the scene: objects by path, every component of a type, world poses (the objects' own
// transforms), what is active once a level's data object is switched on, the static colliders
// and segments against them, and the navigation mesh the game would build (StaticNavMesh).
//
// Errors and warnings: an error is content that would strand a player or break a level as
// written; it stops the load (the scene does not load, its errors are logged and shown) and
// fails the content check. A warning is content the game gets through but that is most likely a
// mistake; it is logged at the load and listed by the check, which still passes.
//
// Depth: at every load the checks run with Full() false and must stay cheap (no navigation
// mesh); `--check-content` runs them with Full() true, when a check may build the navigation
// mesh and walk it. A check that throws is reported as an error of its component.
//
// Registration happens before main and keeps only the functions. A CheckedScene and its Checks
// live for one run of the checks over one scene, on the main thread.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/content/content_error.hpp"
#include "platform/content/scene_build.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/type_registry.hpp"

namespace engine {
class Collider;
class SceneObject;
class StaticNavMesh;
class World;
}  // namespace engine

namespace engine::content {

struct CheckFindings;

// The assembled scene that the checks look at.
class CheckedScene {
  public:
    CheckedScene(World& world, const BuiltScene& built);
    ~CheckedScene();
    CheckedScene(const CheckedScene&) = delete;
    CheckedScene& operator=(const CheckedScene&) = delete;

    World& GetWorld() const { return world_; }
    const std::string& File() const { return built_.file; }
    const std::vector<SceneObject*>& Roots() const { return built_.roots; }
    const std::vector<SceneObject*>& TemplateRoots() const { return built_.templates; }

    // The object at a path as content writes it ("/Levels/Picnic/Start", or "/[Templates]/Coin"
    // for a template of the scene or a shared one); null when there is none.
    SceneObject* Find(std::string_view path) const;
    // The object's path as content writes it.
    std::string PathOf(const SceneObject& object) const;
    // The scene's root (or template) that the object lies in; the object itself for one the
    // scene did not build.
    const SceneObject& TopOf(const SceneObject& object) const;
    // Every component of type T (or one derived from it) on the scene's objects, inactive ones
    // included, templates left out, in build order.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (size_t i = 0; i < built_.parts.size(); ++i)
            if (auto* t = dynamic_cast<T*>(built_.parts[i]); t && !InTemplate(i)) out.push_back(t);
        return out;
    }

    // Whether the object is active once `switchedOn` (a level's data object, say) is switched on
    // too: its own active flag and every parent's, `switchedOn`'s counted as set.
    bool ActiveWith(const SceneObject& object, const SceneObject* switchedOn = nullptr) const;

    // The static colliders active with `switchedOn`: enabled, not triggers, no enabled RigidBody
    // at or above them, character colliders left out. `navigationOnly` keeps those on the
    // navigation mesh's layers with no enabled NavMeshObstacle at or above them: what the
    // navigation mesh is made of.
    std::vector<const Collider*> StaticColliders(const SceneObject* switchedOn = nullptr,
                                                 bool navigationOnly = false) const;
    // The first static collider on the navigation layers (each as its WorldBox) that the segment
    // from `from` to `to` meets, and where (`at`); null when the way is clear.
    const Collider* FirstHit(const glm::vec3& from, const glm::vec3& to,
                             const SceneObject* switchedOn = nullptr,
                             glm::vec3* at = nullptr) const;
    // A static collider whose box holds `point`; null when none does.
    const Collider* ColliderAt(const glm::vec3& point,
                               const SceneObject* switchedOn = nullptr) const;

    // The navigation mesh that the game builds from the static colliders active with
    // `switchedOn` (NavigationSettings' defaults). Built on first use and shared by every switch
    // that leaves the same colliders; costly, so ask for it only when Check::Full().
    const StaticNavMesh& NavMesh(const SceneObject* switchedOn = nullptr);

    // Where a component or an object of the scene is written: file and JSON pointer (empty for
    // one the scene did not build).
    std::pair<std::string, std::string> SiteOf(const Component& component) const;
    std::pair<std::string, std::string> SiteOf(const SceneObject& object) const;

  private:
    friend CheckFindings RunChecks(World& world, const BuiltScene& built, bool full);
    bool InTemplate(size_t part) const;

    World& world_;
    const BuiltScene& built_;
    std::unordered_map<const Component*, size_t> partIndex_;
    std::unordered_map<const SceneObject*, size_t> objectIndex_;
    std::vector<bool> partInTemplate_;
    std::map<std::vector<const Collider*>, std::unique_ptr<StaticNavMesh>> meshes_;
};

// What one check is handed: where to report, and the scene.
class Check {
  public:
    Check(CheckedScene& scene, bool full, const Component* component,
          std::vector<ContentError>& errors, std::vector<ContentError>& warnings)
        : scene_(scene), full_(full), component_(component), errors_(errors), warnings_(warnings) {}

    // The content check's run, which may do costly work (the navigation mesh).
    bool Full() const { return full_; }
    CheckedScene& Scene() const { return scene_; }
    World& GetWorld() const { return scene_.GetWorld(); }

    // At the component being checked. `field` as content writes it ("buttons[2].nextPoint"),
    // empty for the component as a whole. A scene check has no component of its own and reports
    // with the At forms.
    void Error(std::string_view field, std::string message);
    void Warning(std::string_view field, std::string message);
    void ErrorAt(const Component& component, std::string_view field, std::string message);
    void WarningAt(const Component& component, std::string_view field, std::string message);
    void ErrorAt(const SceneObject& object, std::string message);
    void WarningAt(const SceneObject& object, std::string message);

  private:
    ContentError At(const Component& component, std::string_view field, std::string message) const;
    ContentError At(const SceneObject& object, std::string message) const;

    CheckedScene& scene_;
    bool full_;
    const Component* component_;
    std::vector<ContentError>& errors_;
    std::vector<ContentError>& warnings_;
};

// The authored calls of every event field of a component (a button's clicks, a held button's
// release, a timeline's events), nested records and arrays included.
std::vector<const EventCall*> AuthoredCalls(const Component& component);

struct CheckFindings {
    std::vector<ContentError> errors;
    std::vector<ContentError> warnings;
};

// Runs every registered check over a built scene: each type's check on each of its components
// (templates left out), then the scene checks.
CheckFindings RunChecks(World& world, const BuiltScene& built, bool full);

// What checking one scene file found: the loader's errors or, when it loads, the checks'.
struct SceneCheckResult {
    std::vector<ContentError> errors;
    std::vector<ContentError> warnings;
    std::vector<std::string> filesRead;
};

// Reads a scene file, checks it against the World and, when that finds nothing, builds it out
// of sight (inactive, nothing runs; destroyed at the end of the World's frame) and runs the
// checks. The World's running scene is left alone. `full` as for RunChecks.
SceneCheckResult CheckSceneFile(World& world, const std::filesystem::path& file, bool full);

// The check for BuildNow and staged loads: runs the checks with Full() false, logs the warnings
// and turns the errors into the load's errors.
void CheckAtLoad(World& world, const BuiltScene& built, LoadResult& result);

// Registry.
using TypeCheckFn = std::function<void(const Component&, Check&)>;
using SceneCheckFn = std::function<void(Check&)>;
void AddTypeCheck(const TypeInfo& type, TypeCheckFn fn);
void AddSceneCheck(SceneCheckFn fn);

template <class T, class F>
bool RegisterCheck(F fn) {
    AddTypeCheck(TypeOf<T>(),
                 [fn](const Component& c, Check& check) { fn(static_cast<const T&>(c), check); });
    return true;
}

// Stand-ins: a class that stands in for one still to come says so in its .cpp with
// ENGINE_REGISTER_STAND_IN(T); checks of what needs the real one ask IsStandIn<T>() and refuse
// content that would rely on it. The line goes when the real class lands.
void MarkStandIn(const TypeInfo& type);
bool IsStandIn(const TypeInfo& type);
template <class T>
bool IsStandIn() {
    return IsStandIn(TypeOf<T>());
}

}  // namespace engine::content

#define ENGINE_REGISTER_CHECK(T, fn)                                                \
    [[maybe_unused]] static const bool ENGINE_CONCAT(kCheckRegistered_, __LINE__) = \
        ::engine::content::RegisterCheck<T>(fn)
#define ENGINE_REGISTER_SCENE_CHECK(fn)                                                  \
    [[maybe_unused]] static const bool ENGINE_CONCAT(kSceneCheckRegistered_, __LINE__) = \
        (::engine::content::AddSceneCheck(fn), true)
#define ENGINE_REGISTER_STAND_IN(T)                                                   \
    [[maybe_unused]] static const bool ENGINE_CONCAT(kStandInRegistered_, __LINE__) = \
        (::engine::content::MarkStandIn(::engine::TypeOf<T>()), true)
