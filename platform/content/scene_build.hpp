#pragma once
// SceneBuild: the main-thread steps of a scene load, after SceneReader has read the scene.
//
//   Check     the checks that need the World: a scene template whose name a template in the
//             World has already, paths into shared templates (and the component they need),
//             asset names. Errors are added to the list; nothing is made.
//   Build     creates the objects in build order (parents before children, file order), each
//             with copies of its prototype components, and fills every reference and asset as
//             soon as both of its ends exist. Either at once (BuildNow), inside one World batch,
//             with the roots at the top of the World and the templates in the templates folder;
//             or staged (BuildSome), a budget of objects at a time, under the inactive root
//             "[Loading]" that is kept across loads: there no component is created, enabled or
//             run, and the scene that is playing goes on undisturbed.
//   Activate  (staged) at the switch, once the old scene is gone: moves the built roots to the
//             top of the World and the templates into the templates folder inside one batch, so
//             that, as with BuildNow, every OnCreate and OnEnable of the scene runs, in build
//             order, before any OnStart.
//
// Between building and running, the checks of component types (content_checks.hpp) look at what
// was built: BuildNow takes them as `check`, and a staged load runs them on Contents() before
// Activate.
//
// A staged build keeps only handles (Ref) to what it made across frames, so an object destroyed
// meanwhile is simply missing; Discard destroys what a build that will not be switched in made.
// The objects belong to the World; a SceneBuild shares the ParsedScene it builds, and is made,
// used and dropped on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/parsed_scene.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class Component;
class SceneObject;
class World;
}  // namespace engine

namespace engine::content {

// What a build made, for the checks: the objects and components by their index in the parsed
// scene (null where nothing was built), with the roots and templates in file order.
struct BuiltScene {
    const ParsedScene* scene = nullptr;
    std::string file;  // the scene file (or the label of a text)
    std::vector<SceneObject*> objects;
    std::vector<Component*> parts;
    std::vector<SceneObject*> roots;
    std::vector<SceneObject*> templates;
};

// Looks at a scene built but not yet run and adds its errors to the result.
using BuiltSceneCheck = std::function<void(const BuiltScene&, LoadResult&)>;

class SceneBuild {
  public:
    static constexpr std::string_view kStagingName = "[Loading]";

    SceneBuild(World& world, std::shared_ptr<ParsedScene> scene);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Adds the World's errors about the scene to `errors`. `staged`: the scene replaces the one
    // playing when it is switched in, so only shared templates count as existing ones.
    void Check(ErrorList& errors, bool staged);

    // Builds the whole scene now, in one batch; its roots and templates go to `result`. With a
    // `check`, the built scene is looked at before any of it runs; when the check adds errors to
    // `result`, what was built is destroyed without running (at the end of the frame) and
    // `result` holds only the errors.
    void BuildNow(LoadResult& result, const BuiltSceneCheck& check = {});

    // Staged: builds up to `budget` more objects (at least one); returns how many it built.
    size_t BuildSome(size_t budget);
    size_t Built() const { return next_; }
    size_t Total() const { return scene_->objects.size(); }
    bool Done() const { return next_ == Total(); }
    // Staged, when Done: switches the built scene in (see above).
    void Activate(LoadResult& result);
    // Staged: destroys what was built.
    void Discard();
    // What was built so far.
    BuiltScene Contents() const;

  private:
    void BuildObject(uint32_t index, LoadResult* result);
    void Bind(const ParsedScene::Binding& b);
    SceneObject* FindOutside(const ParsedScene::Outside& o, bool staged) const;
    void Staging();  // makes the staging root on first use

    World& world_;
    std::shared_ptr<ParsedScene> scene_;
    bool staged_ = false;
    bool stagingMade_ = false;
    size_t next_ = 0;         // objects built (or skipped because their parent is gone)
    size_t nextBinding_ = 0;  // bindings filled
    std::vector<Ref<SceneObject>> objects_;    // by object index
    std::vector<Ref<Component>> parts_;        // by component index
    std::vector<Ref<SceneObject>> outside_;    // the shared-template objects found by Check
    std::vector<Ref<SceneObject>> roots_;      // the built roots, in file order
    std::vector<Ref<SceneObject>> templates_;  // the built templates
    Ref<SceneObject> staging_, stagingTemplates_;
    // The slots of the component filled last, valid only within one BuildNow or BuildSome.
    uint32_t slotsOf_ = ParsedScene::kNone;
    std::vector<void*> slots_;
};

}  // namespace engine::content
