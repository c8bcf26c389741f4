#include "platform/core/world.hpp"

#include <algorithm>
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
      scheduler_(time_, log_),
      input_(std::make_unique<Input>()),
      scenes_(*this) {
    log_.SetStderr(options_.logToStderr);
    input_->MakeDefaultBindings();
    prefs_ = options_.dataDir.empty() ? PrefStore::InMemory(log_)
                                      : PrefStore::OpenFile(options_.dataDir / "prefs.db", log_);
}

World::~World() {
    tearingDown_ = true;
    // Every object goes through OnDisable/OnDestroy while the services still exist.
    while (!roots_.empty())
        DestroyTreeNow(*roots_.back());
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

// --- objects -----------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(std::move(name));
    SceneObject& o = *owned;
    Register(o);
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    if (batchDepth_ > 0) {
        o.inBatch_ = true;
        batch_.push_back(o.Id());
    }
    return o;
}

void World::OnComponentAdded(Component& c) {
    Register(c);
    SceneObject& o = c.Object();
    if (batchDepth_ > 0 && !o.inBatch_) {
        batch_.push_back(o.Id());  // its new components start with the rest of the batch
        return;
    }
    if (o.inBatch_ || !o.ActiveInHierarchy()) return;
    Guard(c, "OnCreate", [&] {
        c.created_ = true;
        c.OnCreate();
    });
    if (c.enabled_ && !c.live_ && !c.destroying_ && o.ActiveInHierarchy()) EnableComponent(c);
}

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<ObjectTable::Id> batch;
    std::swap(batch, batch_);
    std::vector<SceneObject*> objects;
    for (auto id : batch)
        if (auto* o = static_cast<SceneObject*>(objects_.Resolve(id))) {
            o->inBatch_ = false;
            objects.push_back(o);
        }
    for (auto id : batch)
        if (auto* o = static_cast<SceneObject*>(objects_.Resolve(id)))
            if (o->ActiveInHierarchy() && !o->destroying_) ActivateOne(*o);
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

// Runs OnCreate and OnEnable for the components of one object (not its children).
void World::ActivateOne(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroying_) continue;
        if (!c.created_)
            Guard(c, "OnCreate", [&] {
                c.created_ = true;
                c.OnCreate();
            });
        if (!o.ActiveInHierarchy()) return;  // a hook deactivated the object
        if (c.enabled_ && !c.live_) EnableComponent(c);
    }
}

void World::OnActivated(SceneObject& root) {
    // Pre-order over the subtree that is now active in the hierarchy.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_ || o->inBatch_) continue;
        ActivateOne(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

void World::OnDeactivated(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o != &root && !o->activeSelf_) continue;  // was not active before either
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
    if (c.enabled_ && !c.live_ && c.Object().ActiveInHierarchy())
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
        list[slot] = nullptr;
        slot = -1;
        listsDirty_ = true;
    };
    remove(update_, c.updateSlot_);
    remove(lateUpdate_, c.lateUpdateSlot_);
    remove(fixedUpdate_, c.fixedUpdateSlot_);
}

void World::ReportHookException(Component& c, const char* hook, std::exception_ptr e) {
    const std::string where = c.Object().Path() + " " + c.TypeName() + "." + hook;
    try {
        std::rethrow_exception(e);
    } catch (const MissingReference& m) {
        log_.Error("MissingReference in {}: {}", where, m.what());
    } catch (const std::exception& x) {
        log_.Error("exception in {}: {}", where, x.what());
    } catch (...) {
        log_.Error("unknown exception in {}", where);
    }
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
    CloneMap map;
    std::vector<Component*> copies;
    BeginBatch();
    auto copyTree = [&](auto& self, const SceneObject& src, SceneObject* into) -> SceneObject& {
        SceneObject& dst = CreateObject(src.name_, into);
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        dst.transform_.SetLocalPosition(src.transform_.LocalPosition());
        dst.transform_.SetLocalRotation(src.transform_.LocalRotation());
        dst.transform_.SetLocalScale(src.transform_.LocalScale());
        map.map[const_cast<SceneObject*>(&src)] = &dst;
        for (auto& c : src.components_) {
            if (c->destroying_ || !c->type_->clone) continue;
            Component* copy = dst.AddComponent(c->type_->clone(*c), *c->type_);
            map.map[c.get()] = copy;
            copies.push_back(copy);
        }
        for (auto& ch : src.children_)
            if (!ch->destroying_) self(self, *ch, &dst);
        return dst;
    };
    SceneObject& root = copyTree(copyTree, source, parent);
    for (Component* c : copies)
        c->type_->remapRefs(*c, map);
    EndBatch();
    return root;
}

// --- destruction -------------------------------------------------------------------------------

void World::Destroy(SceneObject& o) {
    if (o.destroying_) return;
    o.destroying_ = true;
    destroyQueue_.push_back(o.Id());
}

void World::Destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    destroyQueue_.push_back(c.Id());
}

void World::KeepAcrossLoads(SceneObject& o) {
    o.Root().keepAcrossLoads_ = true;
}

void World::ProcessDestroyQueue() {
    while (!destroyQueue_.empty()) {
        std::vector<ObjectTable::Id> queue;
        std::swap(queue, destroyQueue_);
        for (auto id : queue) {
            EngineObject* e = objects_.Resolve(id);
            if (!e) continue;
            if (auto* o = dynamic_cast<SceneObject*>(e))
                DestroyTreeNow(*o);
            else if (auto* c = dynamic_cast<Component*>(e))
                DestroyComponentNow(*c);
        }
    }
}

void World::RunDestroyCallbacks(SceneObject& o) {
    o.destroying_ = true;
    for (auto& ch : o.children_)
        RunDestroyCallbacks(*ch);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        c.destroying_ = true;
        scheduler_.StopAllOf(c);
        scheduler_.DropInvokesOf(&c);
        if (c.created_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
        scheduler_.StopAllOf(c);  // OnDestroy may have started one
        scheduler_.DropInvokesOf(&c);
    }
}

void World::UnregisterTree(SceneObject& o) {
    for (auto& ch : o.children_)
        UnregisterTree(*ch);
    for (auto& c : o.components_) {
        RemoveFromLists(*c);
        Unregister(*c);
    }
    Unregister(o);
}

void World::DestroyTreeNow(SceneObject& o) {
    if (!objects_.Resolve(o.Id())) return;
    if (o.ActiveInHierarchy() && !o.inBatch_) OnDeactivated(o);
    RunDestroyCallbacks(o);
    UnregisterTree(o);
    auto& from = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &o; });
    if (it != from.end()) {
        std::unique_ptr<SceneObject> doomed = std::move(*it);
        from.erase(it);
    }
}

void World::DestroyComponentNow(Component& c) {
    SceneObject& o = c.Object();
    scheduler_.StopAllOf(c);
    if (c.live_) DisableComponent(c);
    if (c.created_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    scheduler_.StopAllOf(c);
    scheduler_.DropInvokesOf(&c);
    RemoveFromLists(c);
    Unregister(c);
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        o.components_.erase(it);
    }
}

void World::UnloadSceneObjects() {
    std::vector<SceneObject*> doomed;
    for (auto& r : roots_)
        if (!r->keepAcrossLoads_) doomed.push_back(r.get());
    for (SceneObject* o : doomed)
        DestroyTreeNow(*o);
    for (auto& s : serviceOrder_)
        s->OnSceneUnloaded();
}

// --- finding -----------------------------------------------------------------------------------

namespace {
template <class F>
SceneObject* FindFirst(const std::vector<std::unique_ptr<SceneObject>>& list, bool includeInactive,
                       F&& match) {
    for (auto& o : list) {
        if (o->IsDestroying()) continue;
        if (!includeInactive && !o->ActiveSelf()) continue;
        if (match(*o)) return o.get();
        if (SceneObject* hit = FindFirst(o->Children(), includeInactive, match)) return hit;
    }
    return nullptr;
}
}  // namespace

SceneObject* World::FindByName(std::string_view name, bool includeInactive) const {
    return FindFirst(roots_, includeInactive, [&](SceneObject& o) { return o.Name() == name; });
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
    return FindFirst(roots_, false, [&](SceneObject& o) { return o.CompareTag(tag); });
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    FindFirst(roots_, false, [&](SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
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
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        Guard(*c, name, [&] { (c->*hook)(); });
    }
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
