#pragma once
// Component: one behaviour attached to a SceneObject. The object owns its components; a component
// lives until its object is destroyed or it is destroyed itself (deferred to the end of the frame).
//
// Hooks, in the order the engine calls them:
//   OnCreate   once, when its object is first active (enabled or not)
//   OnEnable   each time it becomes enabled while its object is active
//   OnStart    once, before its first frame, only while enabled
//   FixedUpdate, Update, LateUpdate   per frame (only types that override them are listed)
//   OnTriggerEnter/Stay/Exit          physics contacts
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, on destruction, only if OnCreate ran
// An exception thrown out of a hook (a MissingReference above all) is caught, logged with the
// object's path and the component's type, and the frame goes on.
// Whatever a hook does to the tree or to component lists while the engine walks them, each
// component gets Update and LateUpdate at most once per frame and FixedUpdate at most once per
// fixed step.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/time/routine.hpp"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Time;

class Component : public EngineObject {
  public:
    Component() = default;
    // A copy carries the authored state (the enabled flag and the fields of the subclass); its
    // identity, owner and lifecycle state are fresh.
    Component(const Component& other) : EngineObject(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    const TypeInfo& Type() const { return *type_; }
    const std::string& TypeName() const { return type_->name; }
    const Time& GetTime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Routines owned by this component's object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls by name. A pending call survives deactivation and disabling (a panel that
    // hides itself can still finish what it scheduled) and is dropped when the component is
    // destroyed (one asked for in or after OnDestroy is not made, with a warning). A call runs at
    // the earliest in the next frame (a delay of 0 means one frame);
    // a repeating call runs at most once per frame, so one whose period is shorter than a frame
    // runs once in every frame.
    void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                         std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Lifecycle state, for the engine and tests.
    bool Created() const { return created_; }
    bool Started() const { return started_; }
    bool IsDestroying() const { return destroying_; }

  private:
    friend class World;
    friend class SceneObject;
    friend class Scheduler;
    bool MayInvoke(const std::string& name) const;

    // Laid out without padding: a component is small enough that its update list stays in cache.
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::vector<uint32_t> routines_;  // scheduler task slots owned by this component
    uint32_t ranPass_ = 0;            // the update-list pass that took it off after calling it
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
    int fixedUpdateSlot_ = -1;
    int invokes_ = 0;  // pending delayed calls it owns
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not yet
    bool pendingStart_ = false;
    bool destroying_ = false;  // Destroy() was called, or its object is being destroyed
    bool destroyed_ = false;   // past OnDestroy: no hook runs again; released at a safe point
    bool released_ = false;    // out of every list of the engine (World::ReleaseComponent)
};

namespace detail {

template <class P>
struct MethodSig {
    static constexpr bool kSupported = false;
};
template <class C>
struct MethodSig<void (C::*)()> {
    static constexpr bool kSupported = true;
    static constexpr ArgKind kind = ArgKind::None;
};
#define ENGINE_METHOD_SIG(ArgType, Kind)               \
    template <class C>                                 \
    struct MethodSig<void (C::*)(ArgType)> {           \
        static constexpr bool kSupported = true;       \
        static constexpr ArgKind kind = ArgKind::Kind; \
    };
ENGINE_METHOD_SIG(int, Int)
ENGINE_METHOD_SIG(float, Float)
ENGINE_METHOD_SIG(bool, Bool)
ENGINE_METHOD_SIG(std::string, String)
ENGINE_METHOD_SIG(const std::string&, String)
ENGINE_METHOD_SIG(SceneObject*, Object)
#undef ENGINE_METHOD_SIG

SceneObject* EventObject(const EventArgument& a);

template <class T>
void CollectMethods(std::vector<MethodInfo>& out) {
    if constexpr (boost::describe::has_describe_members<T>::value) {
        using Fns = boost::describe::describe_members<T, boost::describe::mod_public |
                                                             boost::describe::mod_function>;
        boost::mp11::mp_for_each<Fns>([&](auto d) {
            using D = decltype(d);
            using P = std::remove_cv_t<decltype(D::pointer)>;  // the descriptor's is const
            if constexpr (MethodSig<P>::kSupported) {
                MethodInfo m;
                m.name = D::name;
                m.arg = MethodSig<P>::kind;
                m.invoke = [](Component& c, const EventArgument& a) {
                    T& self = static_cast<T&>(c);
                    constexpr ArgKind k = MethodSig<P>::kind;
                    if constexpr (k == ArgKind::None) (self.*D::pointer)();
                    if constexpr (k == ArgKind::Int) (self.*D::pointer)(std::get<int>(a));
                    if constexpr (k == ArgKind::Float) (self.*D::pointer)(std::get<float>(a));
                    if constexpr (k == ArgKind::Bool) (self.*D::pointer)(std::get<bool>(a));
                    if constexpr (k == ArgKind::String)
                        (self.*D::pointer)(std::get<std::string>(a));
                    if constexpr (k == ArgKind::Object) (self.*D::pointer)(EventObject(a));
                };
                out.push_back(std::move(m));
            }
        });
    }
}

}  // namespace detail

template <class T>
TypeInfo& TypeOf() {
    static TypeInfo info = [] {
        TypeInfo i;
        i.name = ShortTypeName(typeid(T));
        i.cppType = &typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            i.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
            i.clone = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        i.remapRefs = [](Component& c, const RefRemap& map) {
            ForEachRef(static_cast<T&>(c), [&](auto& ref) {
                using R = std::remove_reference_t<decltype(ref)>;
                using Target = typename IsRef<R>::Target;
                EngineObject* mapped = map.Map(ref.Get());
                if (mapped) ref.Reset(static_cast<Target*>(mapped));
            });
        };
        detail::CollectMethods<T>(i.methods);
        i.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        i.schema = &SchemaOf<T>;
        i.record = &ComponentRecord<T>;
        i.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        i.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        i.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        return i;
    }();
    return info;
}

}  // namespace engine

// The schemas that TypeOf refers to.
#include "platform/content/field_schema.hpp"
