/*
 * Keeps scene objects in a tree where the parent, or the world for a root, owns each object
 * through a unique_ptr. A change of activity or parent first updates the object, then has the
 * world bring derived state up to date, and reports activation or deactivation last, by comparing
 * the in-hierarchy flag before and after. Path and type lookups pass over whatever is being
 * destroyed.
 */
#include "platform/core/scene_object.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside a world only the object's own flag is kept.
    if (!world_) return;
    const bool was = activeInHierarchy_;
    world_->RefreshActive(*this);
    // The own flag can change without the effective state changing, as under an inactive parent;
    // then there is nothing to report.
    if (inBatch_ || was == activeInHierarchy_) return;
    if (activeInHierarchy_)
        world_->OnActivated(*this);
    else
        world_->OnDeactivated(*this);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

bool SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    // A loop of parents would leave the walks in Root, IsChildOf and Path without an end.
    if (parent && (parent == this || parent->IsChildOf(*this))) return false;  // a cycle
    if (!world_->MayMove(*this, parent)) return false;
    // The world pose must be read while the old parent chain still defines it.
    const glm::vec3 pos = transform_.Position();
    const glm::quat rot = transform_.Rotation();
    const glm::vec3 scale = transform_.LossyScale();
    const bool wasActive = activeInHierarchy_;

    auto& from = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    // Ownership moves to a local first, so that erasing the list entry does not destroy this
    // object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    transform_.MarkChanged();  // its world pose now comes from another chain
    (parent ? parent->children_ : world_->roots_).push_back(std::move(self));
    world_->AfterMove(*this);
    world_->TellParentChanged(*this);

    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        const glm::vec3 parentScale = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        transform_.SetLocalScale(scale / parentScale);
    }
    const bool isActive = activeInHierarchy_;
    if (inBatch_ || wasActive == isActive) return true;
    if (isActive)
        world_->OnActivated(*this);
    else
        world_->OnDeactivated(*this);
    return true;
}

int SceneObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    const int from = GetSiblingIndex();
    if (from < 0) return;
    // An index beyond either end goes to that end. The target counts positions after the removal:
    // in A B C D, moving A to 2 gives B C A D.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<SceneObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
    world_->TellSiblingOrderChanged(*this);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty() && o) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b/" finds the same object as "a/b", and an empty path
        // returns this object.
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (auto& ch : o->children_)
            if (ch->name_ == part && !ch->IsDestroying()) {
                next = ch.get();
                break;
            }
        o = next;
    }
    return const_cast<SceneObject*>(o);
}

std::string SceneObject::Path() const {
    // Built from the object upwards, each ancestor going in front: "/child" becomes "/root/child".
    std::string path = "/" + name_;
    for (const SceneObject* o = parent_; o; o = o->parent_)
        path = "/" + o->name_ + path;
    return path;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    return AddComponent(type.create(), type);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component* c = component.get();
    c->object_ = this;
    c->type_ = &type;
    components_.push_back(std::move(component));
    // The world is told last, when the component already has its owner, type and place in the
    // list.
    if (world_) world_->OnComponentAdded(*c);
    return c;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    // The first match in the order of adding wins.
    for (auto& c : components_)
        if (type.isInstance(*c) && !c->destroying_) return c.get();
    return nullptr;
}

}  // namespace engine
