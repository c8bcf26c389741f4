#pragma once
// Templates: the object templates of the game, kept as real but inactive scene objects so that
// code clones them with World::Clone (or Instantiate here). A template's references to objects
// inside itself are remapped to the copy; references to anything else stay as they are.
//
// Every template is a child of one inactive root object, the templates folder "[Templates]",
// which is kept across scene loads; files refer to a template as "/[Templates]/Name" (and to
// objects inside it as "/[Templates]/Name/Child"). A template root keeps its own active flag,
// so a clone of an active template is active. Shared templates (content/templates/*.json) live
// as long as the World; a scene's own templates (its "templates" list) are destroyed when the
// scene is unloaded. The service holds handles only; the folder object owns the templates.
#include <string_view>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::content {

class Templates : public Service {
  public:
    static constexpr std::string_view kFolderName = "[Templates]";

    explicit Templates(World& world) : world_(world) {}

    // The template of that name, or null.
    SceneObject* Find(std::string_view name) const;
    // The shared template of that name (one that outlives scene loads), or null.
    SceneObject* FindShared(std::string_view name) const;
    // A clone of the template under `parent` (null: a root); null, with an error logged, when
    // there is no such template.
    SceneObject* Instantiate(std::string_view name, SceneObject* parent = nullptr);

    // The inactive folder that holds the templates (made on first use).
    SceneObject& Folder();

    // Used by the loader: `root` (a child of Folder()) becomes a template.
    void Add(SceneObject& root, bool shared);
    std::vector<SceneObject*> SceneTemplates() const;
    std::vector<SceneObject*> SharedTemplates() const;

    void OnSceneUnloaded() override;

  private:
    struct Entry {
        Ref<SceneObject> object;
        bool shared;
    };
    World& world_;
    Ref<SceneObject> folder_;
    std::vector<Entry> entries_;
};

}  // namespace engine::content
