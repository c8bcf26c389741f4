#pragma once
// SceneObject: a node of the scene tree with a name, tag, layer, active flag, Transform, children
// and components. Its parent owns it (the World owns the roots); it owns its children and its
// components. Destroy() is deferred to the end of the frame; until then the object still works.
// Deactivating an object deactivates its whole subtree and stops the routines running on it.
//
// While a tree is being destroyed (the end of the frame, a scene unload, the end of the world),
// its objects are inactive and IsDestroying(); every OnDisable of the tree runs, then every
// OnDestroy, children before parents. Hooks may change the tree meanwhile:
//   - moving one of its objects to a living parent (or to the roots) takes it out of the
//     destruction, as long as its own OnDestroy has not begun: it goes on living where it went
//     (its components are enabled again there), so a camera unparented in OnDisable survives the
//     scene it was in; an object already past OnDestroy stays and goes with the tree;
//   - moving an object under a dying parent is refused, and so is creating a child under one:
//     the child is made but never becomes active (no hook of it runs) and goes with its parent;
//   - both refusals write a warning to the log.
// The memory of destroyed objects is released only when no hook, routine or callback is running.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"

namespace engine {

class SceneObject : public EngineObject {
  public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself, under active parents, and not being destroyed.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    SceneObject& Root();
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // Moves this object under `parent` (null: to the roots). With worldPositionStays the world
    // pose is kept, otherwise the local pose is. False when the move is refused (a cycle, or the
    // destruction rules above).
    bool SetParent(SceneObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject& ancestor) const;
    // The place among its siblings, which is also the draw order of UI (later on top).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the siblings
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

    // A child by relative path ("Arm/Hand"), inactive ones included.
    SceneObject* Find(std::string_view relativePath) const;
    // The absolute path, "/Root/Child".
    std::string Path() const;

    // Components.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>(), TypeOf<T>()));
    }
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponent(std::unique_ptr<Component> component, const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf_)
                if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Destroy() was called on it, or it is part of a tree being destroyed.
    bool IsDestroying() const { return destroying_ || inTeardown_; }
    bool KeptAcrossLoads() const { return keepAcrossLoads_; }

    // The transform observers (World::AddTransformObserver) that watch this object, one bit
    // each: they hear when its world pose may have changed and when its sibling order changed.
    void SetObserved(int bit, bool observed) {
        const auto mask = static_cast<uint8_t>(1u << bit);
        observers_ = observed ? (observers_ | mask) : (observers_ & ~mask);
    }
    bool IsObserved(int bit) const { return (observers_ >> bit) & 1u; }
    uint8_t ObservedBits() const { return observers_; }

  private:
    friend class World;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf_) ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept up to date by the World on every change
    bool destroying_ = false;        // Destroy() was called
    bool inTeardown_ = false;        // part of a tree being destroyed now
    bool destroyed_ = false;         // its OnDestroy pass has begun: it can no longer be moved out
    bool keepAcrossLoads_ = false;
    bool inBatch_ = false;  // created inside a batch whose lifecycle has not run yet
    // Bookkeeping of the release of destroyed objects (World::ReleaseDestroyed).
    bool released_ = false;           // unregistered with its components
    bool unlinked_ = false;           // leaves its parent's list at the next release
    bool compactComponents_ = false;  // some of its components leave at the next release
    bool compactChildren_ = false;    // some of its children leave at the next release
    uint8_t observers_ = 0;           // bits of the transform observers that watch it
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Last, so that the fields that walks over the tree read stay together.
    Transform transform_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
