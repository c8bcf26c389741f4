#include "platform/core/world.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/input/input.hpp"
#include "platform/prefs/pref_store.hpp"

namespace engine {

namespace {
World* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

const ObjectTable* ObjectTableOf(const EngineObject& o) {
    return &o.GetWorld().Objects();
}

World::World(WorldOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      scheduler_(time_, containment_),
      input_(std::make_unique<Input>()),
      scenes_(*this) {
    log_.SetStderr(options_.logToStderr);
    if (options_.logSink) log_.AddSink(options_.logSink);
    input_->MakeDefaultBindings();
    prefs_ = options_.dataDir.empty() ? PrefStore::InMemory(log_)
                                      : PrefStore::OpenFile(options_.dataDir / "prefs.db", log_);
    for (const std::string& e : TypeRegistry::Instance().Errors())
        log_.Error("{}", e);
}

World::~World() {
    // Every object goes through OnDisable/OnDestroy while the services still exist. From here on
    // nothing comes alive: objects made by these hooks, or moved out of a dying tree, stay
    // inactive and go in the next round.
    tearingDown_ = true;
    while (!roots_.empty()) {
        std::vector<ObjectTable::Id> doomed;
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
            doomed.push_back((*it)->Id());
        for (auto id : doomed)
            if (auto* o = static_cast<SceneObject*>(objects_.Resolve(id))) DestroyTreeNow(*o);
        for (auto& r : roots_)  // not released by a destruction, though no longer registered
            if (!objects_.Resolve(r->Id()) && !r->released_) releaseTrees_.push_back(r.get());
        ReleaseDestroyed(true);
    }
    // Two passes: every service's threads stop before any service goes, since a thread of one
    // may call another (an ad callback reads the device clock and logs analytics events).
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it)
        (*it)->StopThreads();
    services_.clear();
    while (!serviceOrder_.empty())
        serviceOrder_.pop_back();  // newest first
    prefs_->Flush();
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::Current() {
    return gCurrent;
}
void World::MakeCurrent() {
    gCurrent = this;
}

void World::Register(EngineObject& o) {
    o.world_ = this;
    o.id_ = objects_.Register(&o);
}

EngineObject* World::InstanceOf(const void* handle) const {
    auto it = instances_.find(handle);
    return it == instances_.end() ? nullptr : objects_.Resolve(it->second);
}

void World::SetInstance(const void* handle, EngineObject* object) {
    if (object)
        instances_[handle] = object->Id();
    else
        instances_.erase(handle);
}

int World::AddTransformObserver(TransformObserver& observer) {
    for (size_t i = 0; i < transformObservers_.size(); ++i)
        if (!transformObservers_[i]) {
            transformObservers_[i] = &observer;
            return static_cast<int>(i);
        }
    throw std::length_error("World::AddTransformObserver: every observer bit is taken");
}

void World::RemoveTransformObserver(TransformObserver& observer) {
    for (auto& o : transformObservers_)
        if (o == &observer) o = nullptr;
}

void World::TellSiblingOrderChanged(SceneObject& object) {
    uint8_t bits = object.ObservedBits();
    if (object.Parent()) bits |= object.Parent()->ObservedBits();
    for (; bits; bits &= bits - 1)
        if (TransformObserver* o = transformObservers_[std::countr_zero(bits)])
            o->OnSiblingOrderChanged(object);
}

// --- objects -----------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject& o = *owned;
    Register(o);
    o.parent_ = parent;
    if (parent && parent->inTeardown_) {
        // Refused: it is made (the caller holds it) but never becomes active, and goes with its
        // parent.
        log_.Warning("object '{}' not made under {}: that object is being destroyed", o.name_,
                     parent->Path());
        o.inTeardown_ = true;
        o.destroyed_ = parent->destroyed_;
    }
    o.activeInHierarchy_ = (!parent || parent->activeInHierarchy_) && !o.inTeardown_;
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    if (batchDepth_ > 0) {
        o.inBatch_ = true;
        batch_.push_back(o.Id());
    }
    return o;
}

void World::RefreshActive(SceneObject& object) {
    // Below an object whose flag did not change nothing changes either.
    refreshStack_.clear();
    refreshStack_.push_back(&object);
    while (!refreshStack_.empty()) {
        SceneObject* o = refreshStack_.back();
        refreshStack_.pop_back();
        const bool active =
            o->activeSelf_ && !o->inTeardown_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (active == o->activeInHierarchy_ && o != &object) continue;
        o->activeInHierarchy_ = active;
        for (auto& ch : o->children_)
            refreshStack_.push_back(ch.get());
    }
}

bool World::MayMove(SceneObject& o, SceneObject* parent) {
    if (parent && parent->inTeardown_) {
        log_.Warning("{} not moved under {}: that object is being destroyed", o.Path(),
                     parent->Path());
        return false;
    }
    if (!o.inTeardown_) return true;
    if (!o.parent_ || !o.parent_->inTeardown_) {
        log_.Warning("{} not moved: it is being destroyed", o.Path());
        return false;
    }
    // Out of a dying tree: possible while no OnDestroy of its subtree has begun.
    std::vector<const SceneObject*> stack{&o};
    while (!stack.empty()) {
        const SceneObject* x = stack.back();
        stack.pop_back();
        if (x->destroyed_) {
            log_.Warning("{} not moved: it is already destroyed", o.Path());
            return false;
        }
        for (auto& ch : x->children_)
            stack.push_back(ch.get());
    }
    return true;
}

void World::AfterMove(SceneObject& o) {
    if (o.inTeardown_ && (!o.parent_ || !o.parent_->inTeardown_)) {
        // Taken out of a dying tree: it lives on where it went.
        std::vector<SceneObject*> stack{&o};
        while (!stack.empty()) {
            SceneObject* x = stack.back();
            stack.pop_back();
            x->inTeardown_ = false;
            for (auto& ch : x->children_)
                stack.push_back(ch.get());
        }
        log_.Info("{} taken out of a tree being destroyed", o.Path());
    }
    RefreshActive(o);
}

void World::OnComponentAdded(Component& c) {
    Register(c);
    SceneObject& o = c.Object();
    o.released_ = false;  // an object being destroyed has one more component to let go of
    if (batchDepth_ > 0 && !o.inBatch_) {
        batch_.push_back(o.Id());  // its new components start with the rest of the batch
        return;
    }
    if (o.inBatch_ || !o.activeInHierarchy_ || tearingDown_) return;
    Guard(c, "OnCreate", [&] {
        c.created_ = true;
        c.OnCreate();
    });
    if (c.enabled_ && !c.live_ && !c.destroying_ && o.activeInHierarchy_) EnableComponent(c);
}

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<ObjectTable::Id> batch;
    std::swap(batch, batch_);
    for (auto id : batch)
        if (auto* o = static_cast<SceneObject*>(objects_.Resolve(id))) o->inBatch_ = false;
    // Parents come before their children, so a parent that a hook deactivates keeps its
    // children from starting.
    for (auto id : batch)
        if (auto* o = static_cast<SceneObject*>(objects_.Resolve(id)))
            if (o->activeInHierarchy_ && !o->destroying_) ActivateOne(*o);
}

void World::JoinBatch(SceneObject& root) {
    if (batchDepth_ == 0) return;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->inBatch_) {
            o->inBatch_ = true;
            batch_.push_back(o->Id());
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

// Runs OnCreate and OnEnable for the components of one object (not its children), as long as the
// object stays active.
void World::ActivateOne(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_ || tearingDown_) return;  // a hook deactivated the object
        Component& c = *o.components_[i];
        if (c.destroying_) continue;
        if (!c.created_)
            Guard(c, "OnCreate", [&] {
                c.created_ = true;
                c.OnCreate();
            });
        if (!o.activeInHierarchy_) return;
        if (c.enabled_ && !c.live_ && !c.destroying_) EnableComponent(c);
    }
}

void World::OnActivated(SceneObject& root) {
    if (tearingDown_) return;
    // Pre-order over the subtree that is now active. Hooks may change the tree on the way: an
    // object is taken only while it is (still) active, and its children only if it stayed so.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_ || o->inBatch_) continue;
        ActivateOne(*o);
        if (!o->activeInHierarchy_) continue;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

void World::OnDeactivated(SceneObject& root) {
    // Pre-order over the subtree that is now inactive; an object that a hook has moved to an
    // active place on the way is left as it is, with its children.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            scheduler_.StopAllOf(c);
            if (c.live_) DisableComponent(c);
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

void World::OnComponentEnabledChanged(Component& c) {
    if (c.destroying_ || !c.created_) return;
    if (c.enabled_ && !c.live_ && c.Object().activeInHierarchy_ && !tearingDown_)
        EnableComponent(c);
    else if (!c.enabled_ && c.live_)
        DisableComponent(c);
}

void World::EnableComponent(Component& c) {
    c.live_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.live_) return;  // OnEnable disabled it again
    if (c.started_)
        AddToLists(c);
    else if (!c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStart_.push_back(c.Id());
    }
}

void World::DisableComponent(Component& c) {
    c.live_ = false;
    RemoveFromLists(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::AddToLists(Component& c) {
    const TypeInfo& t = *c.type_;
    if (t.hasUpdate && c.updateSlot_ < 0) {
        c.updateSlot_ = static_cast<int>(update_.size());
        update_.push_back(&c);
    }
    if (t.hasLateUpdate && c.lateUpdateSlot_ < 0) {
        c.lateUpdateSlot_ = static_cast<int>(lateUpdate_.size());
        lateUpdate_.push_back(&c);
    }
    if (t.hasFixedUpdate && c.fixedUpdateSlot_ < 0) {
        c.fixedUpdateSlot_ = static_cast<int>(fixedUpdate_.size());
        fixedUpdate_.push_back(&c);
    }
}

void World::RemoveFromLists(Component& c) {
    auto remove = [&](std::vector<Component*>& list, int& slot) {
        if (slot < 0) return;
        if (pass_.list == &list && static_cast<size_t>(slot) <= pass_.index)
            c.ranPass_ = pass_.stamp;  // called in this pass already (or being called now)
        list[slot] = nullptr;
        slot = -1;
        listsDirty_ = true;
    };
    remove(update_, c.updateSlot_);
    remove(lateUpdate_, c.lateUpdateSlot_);
    remove(fixedUpdate_, c.fixedUpdateSlot_);
}

void World::ReportHookException(Component& c, const char* hook, std::exception_ptr e) {
    containment_.Report(c.Object().Path() + " " + c.TypeName() + "." + hook, e);
}

// --- clone -------------------------------------------------------------------------------------

namespace {
class CloneMap : public RefRemap {
  public:
    std::unordered_map<EngineObject*, EngineObject*> map;
    EngineObject* Map(EngineObject* source) const override {
        if (!source) return nullptr;
        auto it = map.find(source);
        return it == map.end() ? nullptr : it->second;
    }
};
}  // namespace

SceneObject& World::Clone(const SceneObject& source, SceneObject* parent) {
    // The source tree is listed first (in pre-order, the order in which the copies are made and
    // then started), so that a copy made inside it (a clone under its own source) copies the
    // source as it was.
    struct Item {
        const SceneObject* source;
        size_t parent;  // index of the parent's item; kNone for the root
    };
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<Item> items;
    std::vector<Item> stack{{&source, kNone}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const size_t index = items.size();
        items.push_back(item);
        const auto& children = item.source->children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (!(*it)->IsDestroying()) stack.push_back({it->get(), index});
    }

    CloneMap map;
    std::vector<Component*> copies;
    std::vector<SceneObject*> made(items.size(), nullptr);
    BeginBatch();
    for (size_t i = 0; i < items.size(); ++i) {
        const SceneObject& src = *items[i].source;
        SceneObject& dst =
            CreateObject(src.name_, items[i].parent == kNone ? parent : made[items[i].parent]);
        made[i] = &dst;
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.SetActive(src.activeSelf_);
        dst.transform_.SetLocalPosition(src.transform_.LocalPosition());
        dst.transform_.SetLocalRotation(src.transform_.LocalRotation());
        dst.transform_.SetLocalScale(src.transform_.LocalScale());
        map.map[const_cast<SceneObject*>(&src)] = &dst;
        for (size_t k = 0; k < src.components_.size(); ++k) {
            const Component& c = *src.components_[k];
            if (c.destroying_ || !c.type_->clone) continue;
            Component* copy = dst.AddComponent(c.type_->clone(c), *c.type_);
            map.map[const_cast<Component*>(&c)] = copy;
            copies.push_back(copy);
        }
    }
    for (Component* c : copies)
        c->type_->remapRefs(*c, map);
    EndBatch();
    return *made[0];
}

// --- destruction -------------------------------------------------------------------------------
//
// Destroying a tree runs in passes over a list of its objects made before any hook runs, so no
// hook can pull the tree out from under the walk:
//   1. mark: every object is now inactive and IsDestroying();
//   2. OnDisable, parents before children, for what was enabled (routines stop);
//   3. OnDestroy, children before parents, for what was created;
//   4. unregister what is then in the tree (references to it test false from here on).
// An object that a hook takes out of the tree before its own OnDestroy is skipped by the passes
// that follow. The memory is released later, in ReleaseDestroyed, when no game code runs.

void World::Destroy(SceneObject& o) {
    if (o.IsDestroying()) return;
    o.destroying_ = true;
    destroyQueue_.push_back(o.Id());
    TellDestroyRequested(o);
}

void World::Destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    destroyQueue_.push_back(c.Id());
    TellDestroyRequested(c.Object());
}

void World::KeepAcrossLoads(SceneObject& o) {
    if (o.parent_ && !o.SetParent(nullptr, true)) return;
    o.keepAcrossLoads_ = true;
}

void World::ProcessDestroyQueue() {
    while (!destroyQueue_.empty()) {
        destroyScratch_.clear();
        std::swap(destroyQueue_, destroyScratch_);
        for (auto id : destroyScratch_) {
            EngineObject* e = objects_.Resolve(id);
            if (!e) continue;
            if (auto* o = dynamic_cast<SceneObject*>(e))
                DestroyTreeNow(*o);
            else if (auto* c = dynamic_cast<Component*>(e))
                DestroyComponentNow(*c);
        }
    }
    destroyScratch_.clear();
    ReleaseDestroyed();
}

void World::DestroyTreeNow(SceneObject& root) {
    if (objects_.Resolve(root.Id()) != &root || root.inTeardown_) return;
    // Hooks may destroy other trees at once (a scene unloaded from a hook): each level of that
    // nesting has lists of its own, kept for the next destruction.
    if (teardownDepth_ == teardownLists_.size())
        teardownLists_.push_back(std::make_unique<TeardownLists>());
    TeardownLists& lists = *teardownLists_[teardownDepth_++];
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{teardownDepth_};
    auto& pre = lists.pre;
    auto& post = lists.post;
    pre.clear();
    post.clear();
    // No memory is released while this runs (hooks run inside the containment), so the lists
    // hold plain pointers; the flags of each object say what hooks have done to it meanwhile.
    // 1. The tree as it is now, in pre-order and post-order, marked as being destroyed.
    auto& frames = lists.frames;
    frames.clear();
    frames.push_back({&root, 0});
    pre.push_back(&root);
    root.inTeardown_ = true;
    root.activeInHierarchy_ = false;
    while (!frames.empty()) {
        TeardownLists::Frame& f = frames.back();
        if (f.next < f.o->children_.size()) {
            SceneObject* ch = f.o->children_[f.next++].get();
            if (ch->released_) continue;  // destroyed already, not yet freed
            ch->inTeardown_ = true;
            ch->activeInHierarchy_ = false;
            pre.push_back(ch);
            frames.push_back({ch, 0});
        } else {
            post.push_back(f.o);
            frames.pop_back();
        }
    }
    // 2. OnDisable. An object a hook has taken out of the tree is no longer in teardown.
    for (SceneObject* o : pre) {
        if (!o->inTeardown_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            scheduler_.StopAllOf(c);
            if (c.live_) DisableComponent(c);
        }
    }
    // 3. OnDestroy.
    for (SceneObject* o : post) {
        if (!o->inTeardown_ || o->destroyed_) continue;
        o->destroyed_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            c.destroying_ = c.destroyed_ = true;
            scheduler_.StopAllOf(c);
            scheduler_.DropInvokesOf(&c);
            if (c.created_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
    // 4. Unregister it (what hooks made in it meanwhile never became active, and is unregistered
    // when it is freed).
    if (root.released_) return;  // a destruction started by one of its hooks took it
    for (SceneObject* o : pre) {
        if (!o->inTeardown_ || o->released_) continue;
        o->destroyed_ = o->released_ = true;
        for (auto& c : o->components_)
            ReleaseComponent(*c);
        Unregister(*o);
    }
    releaseTrees_.push_back(&root);
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    SceneObject& o = c.Object();
    scheduler_.StopAllOf(c);
    if (c.live_) DisableComponent(c);
    if (c.destroyed_) return;  // its object's destruction, started by OnDisable, got there first
    c.destroying_ = c.destroyed_ = true;
    if (c.created_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    ReleaseComponent(c);
    if (!o.compactComponents_) {
        o.compactComponents_ = true;
        releaseComponents_.push_back(&o);
    }
}

// Leaves every list of the engine: no routine, delayed call, update list or reference names it
// any more.
void World::ReleaseComponent(Component& c) {
    if (c.released_) return;
    c.released_ = true;
    c.live_ = false;
    c.destroying_ = c.destroyed_ = true;
    scheduler_.StopAllOf(c);
    scheduler_.DropInvokesOf(&c);
    RemoveFromLists(c);
    Unregister(c);
}

// Frees destroyed objects and components. Each list they leave (an object's components, a
// parent's children, the roots) is compacted once, keeping the order of the rest. Runs only where
// no game code is running, unless forced (the world's end); otherwise the next call does it.
void World::ReleaseDestroyed(bool force) {
    if (releasing_ || (!force && containment_.Depth() > 0)) return;
    if (releaseTrees_.empty() && releaseComponents_.empty()) return;
    releasing_ = true;
    auto& deadComponents = deadComponents_;
    auto& deadObjects = deadObjects_;

    // Move the doomed entries of a list out, keeping the others in order.
    auto compact = [](auto& list, auto&& doomed, auto& out) {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (doomed(*list[i]))
                out.push_back(std::move(list[i]));
            else
                list[kept++] = std::move(list[i]);
        }
        list.resize(kept);
    };

    auto& objects = releasingComponents_;
    std::swap(objects, releaseComponents_);
    for (SceneObject* o : objects) {
        o->compactComponents_ = false;
        compact(
            o->components_, [](const Component& c) { return c.destroyed_; }, deadComponents);
    }

    objects.clear();
    auto& trees = releasingTrees_;
    std::swap(trees, releaseTrees_);
    auto& parents = releaseParents_;
    parents.clear();
    bool fromRoots = false;
    for (SceneObject* t : trees) {
        t->unlinked_ = true;
        if (!t->parent_)
            fromRoots = true;
        else if (!t->parent_->compactChildren_) {
            t->parent_->compactChildren_ = true;
            parents.push_back(t->parent_);
        }
    }
    auto unlinked = [](const SceneObject& o) { return o.unlinked_; };
    for (SceneObject* p : parents) {
        p->compactChildren_ = false;
        compact(p->children_, unlinked, deadObjects);
    }
    if (fromRoots) compact(roots_, unlinked, deadObjects);
    trees.clear();

    // Flatten the dead trees, so that freeing them does not recurse down deep trees, and make
    // sure nothing made in them after they were unregistered is still known to the engine.
    for (size_t i = 0; i < deadObjects.size(); ++i) {
        SceneObject& o = *deadObjects[i];
        for (auto& ch : o.children_)
            deadObjects.push_back(std::move(ch));
        o.children_.clear();
        o.parent_ = nullptr;
        if (o.released_) continue;
        o.released_ = true;
        for (auto& c : o.components_)
            ReleaseComponent(*c);
        Unregister(o);
    }
    deadComponents.clear();
    while (!deadObjects.empty())
        deadObjects.pop_back();  // deepest first
    releasing_ = false;
}

void World::UnloadSceneObjects() {
    std::vector<ObjectTable::Id> doomed;
    for (auto& r : roots_)
        if (!r->keepAcrossLoads_) doomed.push_back(r->Id());
    for (auto id : doomed)
        if (auto* o = static_cast<SceneObject*>(objects_.Resolve(id))) DestroyTreeNow(*o);
    ReleaseDestroyed();
    for (auto& s : serviceOrder_)
        s->OnSceneUnloaded();
}

// --- finding -----------------------------------------------------------------------------------

SceneObject* World::FindByName(std::string_view name, bool includeInactive) const {
    const SceneObject* hit = nullptr;
    VisitObjects(includeInactive, [&](const SceneObject& o) {
        if (o.Name() == name) hit = &o;
        return hit != nullptr;
    });
    return const_cast<SceneObject*>(hit);
}

SceneObject* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->IsDestroying() || r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* hit = r->Find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    const SceneObject* hit = nullptr;
    VisitObjects(false, [&](const SceneObject& o) {
        if (o.CompareTag(tag)) hit = &o;
        return hit != nullptr;
    });
    return const_cast<SceneObject*>(hit);
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    VisitObjects(false, [&](const SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(const_cast<SceneObject*>(&o));
        return false;
    });
    return out;
}

// --- the frame ---------------------------------------------------------------------------------

void World::RunPhase(FramePhase phase) {
    for (size_t i = 0; i < serviceOrder_.size(); ++i)
        serviceOrder_[i]->OnPhase(phase);
}

void World::RunPendingStarts() {
    std::vector<ObjectTable::Id> pending;
    std::swap(pending, pendingStart_);
    for (auto id : pending) {
        auto* c = static_cast<Component*>(objects_.Resolve(id));
        if (!c) continue;
        c->pendingStart_ = false;
        if (!c->live_ || c->started_ || c->destroying_) continue;  // re-queued when enabled again
        c->started_ = true;
        Guard(*c, "OnStart", [&] { c->OnStart(); });
        if (c->live_) AddToLists(*c);
    }
}

void World::RunList(std::vector<Component*>& list, void (Component::*hook)(), const char* name) {
    // Hooks may take components off the list (their slots go empty) and put them back (at the
    // end). One taken off at or before the place the pass has reached is stamped with the pass
    // (RemoveFromLists), so when the pass meets it again at the end it is not called twice; one
    // enabled during the pass is called at the end.
    const uint32_t stamp = ++passCount_;
    pass_ = {&list, 0, stamp};
    const size_t count = list.size();
    {
        Containment::Scope running(containment_);
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c || (i >= count && c->ranPass_ == stamp)) continue;
            pass_.index = i;
            containment_.Catch(
                [&] { return c->Object().Path() + " " + c->TypeName() + "." + name; },
                [&] { (c->*hook)(); });
        }
    }
    pass_ = {};
    if (!listsDirty_) return;
    for (auto* l : {&update_, &lateUpdate_, &fixedUpdate_})
        std::erase(*l, nullptr);
    for (size_t i = 0; i < update_.size(); ++i)
        update_[i]->updateSlot_ = static_cast<int>(i);
    for (size_t i = 0; i < lateUpdate_.size(); ++i)
        lateUpdate_[i]->lateUpdateSlot_ = static_cast<int>(i);
    for (size_t i = 0; i < fixedUpdate_.size(); ++i)
        fixedUpdate_[i]->fixedUpdateSlot_ = static_cast<int>(i);
    listsDirty_ = false;
}

void World::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    while (fixedAccumulator_ + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
        for (size_t i = 0; i < serviceOrder_.size(); ++i)
            serviceOrder_[i]->FixedStep(time_.fixedDeltaTime);
        RunList(fixedUpdate_, &Component::FixedUpdate, "FixedUpdate");
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;  // too slow: drop the backlog
}

void World::Step(float realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realSeconds;
    time_.unscaledTime += realSeconds;
    time_.deltaTime = realSeconds * time_.timeScale;
    time_.time += time_.deltaTime;

    input_->BeginFrame();
    RunPhase(FramePhase::Dispatch);
    RunPendingStarts();
    RunFixedSteps();
    RunList(update_, &Component::Update, "Update");
    scheduler_.RunDue();
    scheduler_.RunDelayedCalls();
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Navigation);
    RunList(lateUpdate_, &Component::LateUpdate, "LateUpdate");
    scheduler_.RunEndOfFrame();
    RunPhase(FramePhase::EndOfFrame);
    ProcessDestroyQueue();
    scenes_.ProcessFrame();
    prefs_->Flush();
}

}  // namespace engine
