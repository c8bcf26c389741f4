#pragma once
// Tweens: the tween engine of one World (world.Get<engine::Tweens>()). A tween moves a value from
// a start to an end over a duration, with an ease, a delay, loops and callbacks; a sequence plays
// tweens, callbacks and pauses one after another (or side by side) as one tween.
//
// What a tween can drive:
//   - a scene object's transform: Move / LocalMove (position), Rotate / LocalRotate (quaternion,
//     shortest way; or Euler angles, shortest way or angle by angle beyond 360), Scale;
//   - any value through callbacks: Value(from, to) calls a setter each step; To(getter, setter,
//     to) reads its start from the getter when it starts; Fade changes only the alpha of a colour.
//     Values are float, glm::vec2, vec3, vec4 (colours) or glm::quat.
//
// Lifecycle and ownership. The service owns every tween; callers hold a Tween or Sequence, which
// is a weak handle (slot plus generation) that goes inactive when the tween ends. A tween made in
// a frame is first advanced in the next frame's tween phase (like a routine's wait), so the time
// already gone in the frame that made it is not counted. After its delay it starts: the start
// value is captured (from the transform or the getter, unless given with From), OnStart runs,
// and each frame it is set to the eased value and OnUpdate runs. Each finished loop runs
// OnStepComplete; the end of the last loop runs OnComplete and kills the tween. Killing (Kill,
// kill by target, or the target's destruction) runs OnKill and nothing else. A tween whose
// target (the driven object, or the object or component given with SetTarget) has been destroyed
// is killed at its next update, before it touches anything: callbacks that capture a component
// are safe when that component is the target.
//
// Scene loads: when a scene is unloaded every tween without a target is killed (its callbacks
// would most likely reach into the old scene); tweens with a target live as long as it does, so
// a tween on an object kept across loads goes on.
//
// Time: game time by default (a time scale of 0 freezes the tween); SetRealtime() uses real time.
// Loops: a count (-1 for ever) and a type: Restart (from the start each time), Yoyo (forward then
// backward, the backward pass mirrors the forward one, ease included) or Incremental (each loop
// continues from where the last ended by the same change). A zero-length tween runs once.
//
// Sequences (CreateSequence): Append puts a tween at the sequence's current end, Join at the start
// of the item added last, Insert at a given time; AppendInterval adds a pause, AppendCallback and
// InsertCallback a call. A tween added to a sequence belongs to it: the sequence's clock drives it
// (its own delay and finite loops count inside the sequence; its time setting is ignored; endless
// loops become one), and killing the sequence kills it. Build a sequence before it starts; items
// added later are refused. A sequence loops as a whole: Restart rewinds every started tween to its
// start (in reverse order) before the next pass, Yoyo plays the whole sequence backward, and
// Incremental shifts each tween by its own change per pass. Sequence callbacks run on forward
// passes only. Sequences do not nest. A sequence's own ease defaults to Linear.
//
// Memory: tween records come from a pool that only grows; a finished tween's record is reused.
// Callbacks are SmallFunctions that hold up to 32 bytes of captures inside the record (a lambda
// capturing `this` and a couple of values), so a steady game allocates nothing per tween; larger
// captures go to the heap once per callback. Authored curves (SetEase(curve)) are shared, not
// copied. bench/tween_bench.cpp measures both the update cost and the bytes per tween.
//
// Re-entrancy: callbacks may create, kill and complete tweens, including their own.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object_table.hpp"
#include "platform/core/service.hpp"
#include "platform/tween/curve.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/small_function.hpp"

namespace engine {

class World;
class SceneObject;

enum class LoopType { Restart, Yoyo, Incremental };
BOOST_DESCRIBE_ENUM(LoopType, Restart, Yoyo, Incremental)

// How a rotation given as Euler angles is reached: Fast takes the shortest way (through a
// quaternion); FastBeyond360 turns each angle from its current value to the given one, so 360
// degrees is a full turn.
enum class RotateMode { Fast, FastBeyond360 };
BOOST_DESCRIBE_ENUM(RotateMode, Fast, FastBeyond360)

struct TweenHandle {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const TweenHandle&) const = default;
};

class Tweens;

// The controls shared by tweens and sequences. Every call on a handle whose tween has ended (or
// on an empty handle) does nothing; queries then answer "not active".
template <class Self>
class TweenControls {
  public:
    TweenControls() = default;
    TweenControls(Tweens* tweens, TweenHandle handle) : tweens_(tweens), handle_(handle) {}

    TweenHandle Handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

    bool IsActive() const;   // not yet completed or killed
    bool IsPlaying() const;  // active and not paused
    float Duration() const;  // one loop, without the delay
    float Elapsed() const;   // seconds played since the delay ended, all loops
    int CompletedLoops() const;

    Self& SetEase(Ease ease);
    Self& SetEase(std::shared_ptr<const AnimationCurve> curve);  // progress 0..1 -> 0..1
    Self& SetDelay(float seconds);
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: for ever
    Self& SetRealtime(bool realtime = true);
    // The object or component whose destruction kills the tween, and that kill-by-target finds.
    Self& SetTarget(EngineObject* target);
    // The end value is an offset from the start value (for quaternions: a turn after the start).
    Self& SetRelative(bool relative = true);
    // An explicit start value instead of the current one: float, vec2/3/4, or for rotations a
    // glm::quat or Euler angles (vec3).
    template <class T>
    Self& From(const T& value);

    template <class F>
    Self& OnStart(F&& f);
    template <class F>
    Self& OnUpdate(F&& f);
    template <class F>
    Self& OnStepComplete(F&& f);
    template <class F>
    Self& OnComplete(F&& f);
    template <class F>
    Self& OnKill(F&& f);

    void Kill(bool complete = false);
    // Jumps to the end (the end of the current loop when it loops for ever), runs OnComplete and
    // kills the tween.
    void Complete();
    void Pause();
    void Play();

  protected:
    Self& self() { return static_cast<Self&>(*this); }
    Tweens* tweens_ = nullptr;
    TweenHandle handle_;
};

class Tween : public TweenControls<Tween> {
  public:
    using TweenControls::TweenControls;
};

class Sequence : public TweenControls<Sequence> {
  public:
    using TweenControls::TweenControls;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    template <class F>
    Sequence& AppendCallback(F&& f);
    template <class F>
    Sequence& InsertCallback(float at, F&& f);
};

class Tweens : public Service {
  public:
    using Callback = SmallFunction<void()>;
    using Setter = SmallFunction<void(const glm::vec4&)>;
    using Getter = SmallFunction<glm::vec4()>;
    enum class ValueKind : uint8_t { Float, Vec2, Vec3, Vec4, Quat, Euler, Alpha };
    enum class CallbackSlot : uint8_t { Start, Update, StepComplete, Complete, Kill };

    explicit Tweens(World& world);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // --- transform tweens (the object is the target) -----------------------------------------
    Tween Move(SceneObject& object, const glm::vec3& to, float duration);       // world position
    Tween LocalMove(SceneObject& object, const glm::vec3& to, float duration);  // local position
    Tween Rotate(SceneObject& object, const glm::quat& to, float duration);     // world, shortest
    Tween LocalRotate(SceneObject& object, const glm::quat& to, float duration);
    Tween Rotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration,
                 RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(SceneObject& object, const glm::vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Fast);
    Tween Scale(SceneObject& object, const glm::vec3& to, float duration);  // local scale
    Tween Scale(SceneObject& object, float uniform, float duration);

    // --- value tweens (T: float, glm::vec2, vec3, vec4 or glm::quat) ---------------------------
    // `target` may be null (the tween then lives until it ends or is killed by its handle).
    template <class T, class Set>
    Tween Value(EngineObject* target, const T& from, const T& to, float duration, Set&& set);
    template <class T, class Get, class Set>
    Tween To(EngineObject* target, Get&& get, Set&& set, const T& to, float duration);
    // The alpha of a colour (glm::vec4) from its current value to `alpha`; each step reads the
    // colour and writes it back with only the alpha changed.
    template <class Get, class Set>
    Tween Fade(EngineObject* target, Get&& get, Set&& set, float alpha, float duration);

    Sequence CreateSequence(EngineObject* target = nullptr);

    // --- queries and control ------------------------------------------------------------------
    bool IsActive(TweenHandle h) const;
    bool IsPlaying(TweenHandle h) const;
    void Kill(TweenHandle h, bool complete = false);
    void Complete(TweenHandle h);
    void Pause(TweenHandle h);
    void Play(TweenHandle h);
    // Every tween whose target is `target`: for a scene object, tweens that drive it or target
    // it or one of its components; for a component, tweens that target it. Tweens inside
    // sequences count too. Kill returns how many were killed.
    int Kill(const EngineObject& target, bool complete = false);
    bool IsTweening(const EngineObject& target) const;
    int KillAll();
    // Tweens and sequences playing on their own (not counting those inside sequences).
    size_t ActiveCount() const;
    // Records the pool holds, in use or free.
    size_t PoolCapacity() const { return capacity_; }

    // --- settings by handle (what Tween and Sequence forward to) -------------------------------
    void SetEase(TweenHandle h, Ease ease);
    void SetEase(TweenHandle h, std::shared_ptr<const AnimationCurve> curve);
    void SetDelay(TweenHandle h, float seconds);
    void SetLoops(TweenHandle h, int loops, LoopType type);
    void SetRealtime(TweenHandle h, bool realtime);
    void SetTarget(TweenHandle h, EngineObject* target);
    void SetRelative(TweenHandle h, bool relative);
    void SetFrom(TweenHandle h, const glm::vec4& value, ValueKind given);
    void SetCallback(TweenHandle h, CallbackSlot slot, Callback fn);
    float Duration(TweenHandle h) const;
    float Elapsed(TweenHandle h) const;
    int CompletedLoops(TweenHandle h) const;

    void Append(TweenHandle sequence, TweenHandle tween);
    void Join(TweenHandle sequence, TweenHandle tween);
    void Insert(TweenHandle sequence, float at, TweenHandle tween);
    void AppendInterval(TweenHandle sequence, float seconds);
    void PrependInterval(TweenHandle sequence, float seconds);
    void InsertCallback(TweenHandle sequence, float at, Callback fn);
    void AppendCallback(TweenHandle sequence, Callback fn);

    void OnPhase(FramePhase phase) override;
    void OnSceneUnloaded() override;

    // Conversions between the value types and the vec4 the records store.
    template <class T>
    static constexpr ValueKind KindOf();
    template <class T>
    static glm::vec4 Pack(const T& v);
    template <class T>
    static T Unpack(const glm::vec4& v);

  private:
    struct Record;  // what every frame reads
    struct Extra;   // what only some tweens use: sequence links, curve, getter, callbacks
    enum class Prop : uint8_t;

    TweenHandle NewValue(EngineObject* target, ValueKind kind, const glm::vec4& from,
                         const glm::vec4& to, bool fromGetter, float duration, Setter set,
                         Getter get);
    TweenHandle NewTransform(SceneObject& object, Prop prop, ValueKind kind, const glm::vec4& to,
                             float duration);

    Record& At(uint32_t slot) const;
    Extra& Cold(uint32_t slot) const;
    Record* Find(TweenHandle h) const;
    uint32_t Allocate();
    void KillRecord(uint32_t slot);
    void FreeRecord(uint32_t slot);
    void Compact();
    bool Alive(uint32_t slot, uint32_t generation) const;
    bool TargetAlive(const Record& r) const;
    bool Matches(uint32_t slot, const EngineObject& target, bool isObject) const;
    template <class F>
    bool Guarded(uint32_t slot, uint32_t generation, F&& f);
    bool Fire(uint32_t slot, uint32_t generation, CallbackSlot which);
    bool Capture(uint32_t slot);
    void Apply(uint32_t slot, int64_t pass, double progress);
    void Write(uint32_t slot, const glm::vec4& v);
    bool GotoTween(uint32_t slot, double previous, double now, bool forward);
    void AdvanceTween(uint32_t slot, double dt);
    void AdvanceSequence(uint32_t slot, double dt);
    bool MoveSequence(uint32_t slot, uint32_t generation, double u);
    bool BeginPass(uint32_t slot, uint32_t generation, int64_t pass);
    double SequenceTime(uint32_t slot, int64_t pass, double progress) const;
    double Span(uint32_t slot) const;
    void AddToSequence(TweenHandle sequence, TweenHandle tween, int where, float at);
    void CompleteRecord(uint32_t slot);

    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kChunkMask = kChunkSize - 1;
    static constexpr uint32_t kNone = UINT32_MAX;

    World& world_;
    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::vector<std::unique_ptr<Extra[]>> coldChunks_;
    uint32_t capacity_ = 0;
    uint32_t freeHead_ = kNone;
    std::vector<uint32_t> active_;  // top-level records, in creation order
    bool dirty_ = false;  // something ended or joined a sequence since the last compaction
};

// --- inline and template parts ------------------------------------------------------------------

template <class T>
constexpr Tweens::ValueKind Tweens::KindOf() {
    if constexpr (std::is_same_v<T, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return ValueKind::Vec2;
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return ValueKind::Vec3;
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return ValueKind::Vec4;
    else if constexpr (std::is_same_v<T, glm::quat>)
        return ValueKind::Quat;
    else
        static_assert(sizeof(T) == 0, "tween values are float, glm::vec2/3/4 or glm::quat");
}

template <class T>
glm::vec4 Tweens::Pack(const T& v) {
    if constexpr (std::is_same_v<T, float>)
        return {v, 0, 0, 0};
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return {v.x, v.y, 0, 0};
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return {v.x, v.y, v.z, 0};
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return v;
    else if constexpr (std::is_same_v<T, glm::quat>)
        return {v.x, v.y, v.z, v.w};
    else
        static_assert(sizeof(T) == 0, "tween values are float, glm::vec2/3/4 or glm::quat");
}

template <class T>
T Tweens::Unpack(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>)
        return v.x;
    else if constexpr (std::is_same_v<T, glm::vec2>)
        return {v.x, v.y};
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return {v.x, v.y, v.z};
    else if constexpr (std::is_same_v<T, glm::vec4>)
        return v;
    else if constexpr (std::is_same_v<T, glm::quat>)
        return glm::quat(v.w, v.x, v.y, v.z);
    else
        static_assert(sizeof(T) == 0, "tween values are float, glm::vec2/3/4 or glm::quat");
}

template <class T, class Set>
Tween Tweens::Value(EngineObject* target, const T& from, const T& to, float duration, Set&& set) {
    Setter setter([f = std::forward<Set>(set)](const glm::vec4& v) mutable { f(Unpack<T>(v)); });
    return Tween(this, NewValue(target, KindOf<T>(), Pack(from), Pack(to), false, duration,
                                std::move(setter), nullptr));
}

template <class T, class Get, class Set>
Tween Tweens::To(EngineObject* target, Get&& get, Set&& set, const T& to, float duration) {
    Setter setter([f = std::forward<Set>(set)](const glm::vec4& v) mutable { f(Unpack<T>(v)); });
    Getter getter([g = std::forward<Get>(get)]() mutable { return Pack<T>(g()); });
    return Tween(this, NewValue(target, KindOf<T>(), glm::vec4(0.0f), Pack(to), true, duration,
                                std::move(setter), std::move(getter)));
}

template <class Get, class Set>
Tween Tweens::Fade(EngineObject* target, Get&& get, Set&& set, float alpha, float duration) {
    Setter setter([f = std::forward<Set>(set)](const glm::vec4& v) mutable { f(v); });
    Getter getter([g = std::forward<Get>(get)]() mutable { return glm::vec4(g()); });
    return Tween(
        this, NewValue(target, ValueKind::Alpha, glm::vec4(0.0f), glm::vec4(alpha, 0, 0, 0), true,
                       duration, std::move(setter), std::move(getter)));
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    return tweens_ && tweens_->IsActive(handle_);
}
template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    return tweens_ && tweens_->IsPlaying(handle_);
}
template <class Self>
float TweenControls<Self>::Duration() const {
    return tweens_ ? tweens_->Duration(handle_) : 0.0f;
}
template <class Self>
float TweenControls<Self>::Elapsed() const {
    return tweens_ ? tweens_->Elapsed(handle_) : 0.0f;
}
template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    return tweens_ ? tweens_->CompletedLoops(handle_) : 0;
}
template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
    if (tweens_) tweens_->SetEase(handle_, ease);
    return self();
}
template <class Self>
Self& TweenControls<Self>::SetEase(std::shared_ptr<const AnimationCurve> curve) {
    if (tweens_) tweens_->SetEase(handle_, std::move(curve));
    return self();
}
template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    if (tweens_) tweens_->SetDelay(handle_, seconds);
    return self();
}
template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (tweens_) tweens_->SetLoops(handle_, loops, type);
    return self();
}
template <class Self>
Self& TweenControls<Self>::SetRealtime(bool realtime) {
    if (tweens_) tweens_->SetRealtime(handle_, realtime);
    return self();
}
template <class Self>
Self& TweenControls<Self>::SetTarget(EngineObject* target) {
    if (tweens_) tweens_->SetTarget(handle_, target);
    return self();
}
template <class Self>
Self& TweenControls<Self>::SetRelative(bool relative) {
    if (tweens_) tweens_->SetRelative(handle_, relative);
    return self();
}
template <class Self>
template <class T>
Self& TweenControls<Self>::From(const T& value) {
    if (tweens_) tweens_->SetFrom(handle_, Tweens::Pack(value), Tweens::KindOf<T>());
    return self();
}
template <class Self>
template <class F>
Self& TweenControls<Self>::OnStart(F&& f) {
    if (tweens_)
        tweens_->SetCallback(handle_, Tweens::CallbackSlot::Start,
                             Tweens::Callback(std::forward<F>(f)));
    return self();
}
template <class Self>
template <class F>
Self& TweenControls<Self>::OnUpdate(F&& f) {
    if (tweens_)
        tweens_->SetCallback(handle_, Tweens::CallbackSlot::Update,
                             Tweens::Callback(std::forward<F>(f)));
    return self();
}
template <class Self>
template <class F>
Self& TweenControls<Self>::OnStepComplete(F&& f) {
    if (tweens_)
        tweens_->SetCallback(handle_, Tweens::CallbackSlot::StepComplete,
                             Tweens::Callback(std::forward<F>(f)));
    return self();
}
template <class Self>
template <class F>
Self& TweenControls<Self>::OnComplete(F&& f) {
    if (tweens_)
        tweens_->SetCallback(handle_, Tweens::CallbackSlot::Complete,
                             Tweens::Callback(std::forward<F>(f)));
    return self();
}
template <class Self>
template <class F>
Self& TweenControls<Self>::OnKill(F&& f) {
    if (tweens_)
        tweens_->SetCallback(handle_, Tweens::CallbackSlot::Kill,
                             Tweens::Callback(std::forward<F>(f)));
    return self();
}
template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    if (tweens_) tweens_->Kill(handle_, complete);
}
template <class Self>
void TweenControls<Self>::Complete() {
    if (tweens_) tweens_->Complete(handle_);
}
template <class Self>
void TweenControls<Self>::Pause() {
    if (tweens_) tweens_->Pause(handle_);
}
template <class Self>
void TweenControls<Self>::Play() {
    if (tweens_) tweens_->Play(handle_);
}

inline Sequence& Sequence::Append(const Tween& tween) {
    if (tweens_) tweens_->Append(handle_, tween.Handle());
    return *this;
}
inline Sequence& Sequence::Join(const Tween& tween) {
    if (tweens_) tweens_->Join(handle_, tween.Handle());
    return *this;
}
inline Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (tweens_) tweens_->Insert(handle_, at, tween.Handle());
    return *this;
}
inline Sequence& Sequence::AppendInterval(float seconds) {
    if (tweens_) tweens_->AppendInterval(handle_, seconds);
    return *this;
}
inline Sequence& Sequence::PrependInterval(float seconds) {
    if (tweens_) tweens_->PrependInterval(handle_, seconds);
    return *this;
}
template <class F>
Sequence& Sequence::AppendCallback(F&& f) {
    if (tweens_) tweens_->AppendCallback(handle_, Tweens::Callback(std::forward<F>(f)));
    return *this;
}
template <class F>
Sequence& Sequence::InsertCallback(float at, F&& f) {
    if (tweens_) tweens_->InsertCallback(handle_, at, Tweens::Callback(std::forward<F>(f)));
    return *this;
}

}  // namespace engine
