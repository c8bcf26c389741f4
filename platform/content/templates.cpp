/*
 * Keeps a list of handles to template objects, each marked shared or owned by the scene. Lookups
 * scan it in the order of Add and pass over objects that are gone or being destroyed, so with
 * duplicate names the earliest live one wins.
 */
#include "platform/content/templates.hpp"

#include "platform/core/world.hpp"

namespace engine::content {

SceneObject* Templates::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (SceneObject* o = e.object.Get(); o && !o->IsDestroying() && o->Name() == name) return o;
    return nullptr;
}

SceneObject* Templates::FindShared(std::string_view name) const {
    for (const Entry& e : entries_)
        if (SceneObject* o = e.object.Get();
            o && e.shared && !o->IsDestroying() && o->Name() == name)
            return o;
    return nullptr;
}

SceneObject* Templates::Instantiate(std::string_view name, SceneObject* parent) {
    SceneObject* t = Find(name);
    if (!t) {
        world_.GetLog().Error("no template named '{}'", name);
        return nullptr;
    }
    return &world_.Clone(*t, parent);
}

SceneObject& Templates::Folder() {
    // A folder that was destroyed is replaced by a new one on the next call.
    if (SceneObject* f = folder_.Get(); f && !f->IsDestroying()) return *f;
    SceneObject& f = world_.CreateObject(std::string(kFolderName));
    // Anything under an inactive root is inactive in the hierarchy, so template components do not
    // get OnCreate.
    f.SetActive(false);
    world_.KeepAcrossLoads(f);
    folder_ = &f;
    return f;
}

void Templates::Add(SceneObject& root, bool shared) {
    entries_.push_back({&root, shared});
}

std::vector<SceneObject*> Templates::SceneTemplates() const {
    std::vector<SceneObject*> out;
    for (const Entry& e : entries_)
        if (SceneObject* o = e.object.Get(); o && !o->IsDestroying() && !e.shared) out.push_back(o);
    return out;
}

std::vector<SceneObject*> Templates::SharedTemplates() const {
    std::vector<SceneObject*> out;
    for (const Entry& e : entries_)
        if (SceneObject* o = e.object.Get(); o && !o->IsDestroying() && e.shared) out.push_back(o);
    return out;
}

void Templates::OnSceneUnloaded() {
    // Destroy comes before the erase because the entries are what leads to the objects. The erase
    // also drops shared entries whose object is gone.
    for (const Entry& e : entries_)
        if (SceneObject* o = e.object.Get(); o && !e.shared) world_.Destroy(*o);
    std::erase_if(entries_, [](const Entry& e) { return !e.shared || !e.object; });
}

}  // namespace engine::content
