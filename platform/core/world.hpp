#pragma once
// World: one running game — its clock, services, the loaded scene and the objects that survive
// scene loads. The app makes one; every test makes its own. The only global is the world made
// current (World::Current), for the few static entry points the game needs.
//
// Frame order (Step): input → dispatcher → pending OnStarts → fixed steps (physics, triggers,
// FixedUpdate) → Update → routines due → delayed calls due → tweens → animation → navigation →
// LateUpdate → end-of-frame routines → destruction → scene switch → preference flush.
//
// Every call into game code goes through the World's Containment. Walks over the tree and the
// update lists are safe against whatever the hooks they call do (activate, deactivate, destroy,
// create, reparent, enable, add or remove components): each component gets each hook at most
// once per frame, and the memory of destroyed objects is released only at a point where no game
// code is running (the end of the destruction phase, or when a scene unload or the world's end
// is called from outside any hook). Removing components from an object and destroying large trees
// cost a constant amount per item: an object's component list and a parent's child list are
// compacted once per release, not searched per removal.
#include <array>
#include <bit>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/containment.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object_table.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/service.hpp"
#include "platform/time/scheduler.hpp"
#include "platform/time/time.hpp"

namespace engine {

class PrefStore;
class Input;

struct WorldOptions {
    uint64_t seed = 0;
    // Where the preference store lives; empty keeps preferences in memory (tests).
    std::filesystem::path dataDir;
    bool logToStderr = true;
    // A sink that receives every log line from the World's first one on (the app's log file).
    std::function<void(const LogLine&)> logSink;
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world, for static entry points of the game. Null when none is current.
    static World* Current();
    void MakeCurrent();

    Log& GetLog() { return log_; }
    Containment& GetContainment() { return containment_; }
    Random& GetRandom() { return random_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Scheduler& GetScheduler() { return scheduler_; }
    SceneManager& Scenes() { return scenes_; }
    PrefStore& Prefs() { return *prefs_; }
    Input& GetInput() { return *input_; }
    ObjectTable& Objects() { return objects_; }
    const ObjectTable& Objects() const { return objects_; }

    template <class T>
    T& Get() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        services_.emplace(typeid(T), &ref);
        serviceOrder_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* Find() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Deep copy of `source` with its children and components; references inside the copy that
    // named objects of the source tree name their copies. The copy keeps the source's local pose.
    SceneObject& Clone(const SceneObject& source, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Keeps `object` (with its children) across scene loads. An object below the roots is moved
    // to the roots first, keeping its world pose; its old parent is not kept.
    void KeepAcrossLoads(SceneObject& object);

    // The objects that StaticInstance handles name in this world, by the handle's address. A
    // destroyed object reads as null.
    EngineObject* InstanceOf(const void* handle) const;
    void SetInstance(const void* handle, EngineObject* object);

    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    SceneObject* FindByName(std::string_view name, bool includeInactive = false) const;
    // "/Root/Child/Leaf"; inactive objects included.
    SceneObject* FindByPath(std::string_view path) const;
    SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;

    // The first component of type T (or derived from it) in the world, in tree order, and all of
    // them. Without includeInactive only objects active in the hierarchy are searched (their
    // components count whether enabled or not). Objects being destroyed are never found.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        T* found = nullptr;
        VisitObjects(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitObjects(includeInactive, [&](const SceneObject& o) {
            for (auto& c : o.Components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
            return false;
        });
        return out;
    }

    // Objects created between BeginBatch and EndBatch get their OnCreate/OnEnable at EndBatch,
    // in creation order, so a whole scene or clone is built before any of it runs.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    // Puts `root` and its subtree (pre-order) into the open batch as if they were created in it:
    // a scene built inactive over several frames is switched in this way, in one batch.
    void JoinBatch(SceneObject& root);

    // Runs one frame of `realSeconds` real time.
    void Step(float realSeconds);
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Called by the scene manager: destroys every object not kept across loads, at once.
    void UnloadSceneObjects();

    // Observers of transform changes (transform.hpp): each takes one of eight bits, which the
    // objects it watches carry (SceneObject::SetObserved). Throws std::length_error when every
    // bit is taken. An observer removes itself before it goes.
    int AddTransformObserver(TransformObserver& observer);
    void RemoveTransformObserver(TransformObserver& observer);

    // Engine internals used by Transform, SceneObject and Component.
    void TellTransformChanged(SceneObject& object) {
        for (uint8_t bits = object.ObservedBits(); bits; bits &= bits - 1)
            if (TransformObserver* o = transformObservers_[std::countr_zero(bits)])
                o->OnTransformChanged(object);
    }
    void TellSiblingOrderChanged(SceneObject& object);
    void TellDestroyRequested(SceneObject& object) {
        for (uint8_t bits = object.ObservedBits(); bits; bits &= bits - 1)
            if (TransformObserver* o = transformObservers_[std::countr_zero(bits)])
                o->OnDestroyRequested(object);
    }
    void TellParentChanged(SceneObject& object) {
        for (TransformObserver* o : transformObservers_)
            if (o) o->OnParentChanged(object);
    }
    std::vector<Transform*>& TransformScratch() { return transformScratch_; }
    void OnComponentAdded(Component& c);
    void OnActivated(SceneObject& object);
    void OnDeactivated(SceneObject& object);
    void OnComponentEnabledChanged(Component& c);
    // Recomputes the active-in-hierarchy flags of `object` and, where they change, below it.
    void RefreshActive(SceneObject& object);
    // The destruction rules of SetParent: whether `object` may move under `parent`, and the
    // bookkeeping after a move.
    bool MayMove(SceneObject& object, SceneObject* parent);
    void AfterMove(SceneObject& object);
    // Runs a hook of `c` inside the containment: "<path> <type>.<hook>" in the log line.
    template <class F>
    void Guard(Component& c, const char* hook, F&& f);
    void ReportHookException(Component& c, const char* hook, std::exception_ptr e);

  private:
    friend class SceneObject;
    friend class Component;
    void Register(EngineObject& o);
    void Unregister(EngineObject& o) { objects_.Unregister(o.id_); }
    void ActivateOne(SceneObject& o);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunPendingStarts();
    void RunFixedSteps();
    void RunList(std::vector<Component*>& list, void (Component::*hook)(), const char* name);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void ProcessDestroyQueue();
    void DestroyTreeNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void ReleaseComponent(Component& c);
    void ReleaseDestroyed(bool force = false);
    void RunPhase(FramePhase phase);
    template <class F>
    void VisitObjects(bool includeInactive, F&& visit) const;

    WorldOptions options_;
    Log log_;
    Containment containment_{log_};
    Random random_;
    Time time_;
    ObjectTable objects_;
    Scheduler scheduler_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Input> input_;
    SceneManager scenes_;
    std::unordered_map<std::type_index, Service*> services_;
    std::vector<std::unique_ptr<Service>> serviceOrder_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::unordered_map<const void*, ObjectTable::Id> instances_;
    std::vector<Component*> update_, lateUpdate_, fixedUpdate_;
    bool listsDirty_ = false;
    // The update-list pass under way: its list, how far it is, and its stamp.
    struct Pass {
        const std::vector<Component*>* list = nullptr;
        size_t index = 0;
        uint32_t stamp = 0;
    };
    Pass pass_;
    uint32_t passCount_ = 0;
    std::vector<ObjectTable::Id> pendingStart_;
    std::vector<ObjectTable::Id> destroyQueue_, destroyScratch_;
    // Destroyed but not yet released: trees to unlink from their parents' lists, and objects
    // with destroyed components to compact.
    std::vector<SceneObject*> releaseTrees_, releaseComponents_;
    // Working lists of ReleaseDestroyed, kept for their capacity.
    std::vector<SceneObject*> releasingTrees_, releasingComponents_, releaseParents_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<SceneObject*> refreshStack_;
    std::array<TransformObserver*, 8> transformObservers_{};
    std::vector<Transform*> transformScratch_;  // Transform's walks, kept for their capacity
    bool releasing_ = false;
    struct TeardownLists {
        struct Frame {
            SceneObject* o;
            size_t next;
        };
        std::vector<SceneObject*> pre, post;
        std::vector<Frame> frames;
    };
    std::vector<std::unique_ptr<TeardownLists>> teardownLists_;  // one per nesting level
    size_t teardownDepth_ = 0;
    std::vector<ObjectTable::Id> batch_;
    int batchDepth_ = 0;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

template <class F>
void World::Guard(Component& c, const char* hook, F&& f) {
    containment_.Run([&] { return c.Object().Path() + " " + c.TypeName() + "." + hook; },
                     std::forward<F>(f));
}

// Pre-order over the tree, skipping objects being destroyed and, unless includeInactive, inactive
// ones with their children; stops when visit returns true.
template <class F>
void World::VisitObjects(bool includeInactive, F&& visit) const {
    std::vector<const SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (o->IsDestroying() || (!includeInactive && !o->ActiveInHierarchy())) continue;
        if (visit(*o)) return;
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
            stack.push_back(it->get());
    }
}

}  // namespace engine
