/*
 * Plays the tweens and sequences of one World from a pool of slots. Once per frame OnPhase adds
 * game or real time to each running top-level record; AdvanceTween and AdvanceSequence turn that
 * into a loop and a progress, which Apply eases and Write hands to the target. A sequence holds
 * its items in a linked list and moves them itself. Callbacks can kill or create tweens during
 * this walk, so a killed record loses its handles at once but keeps its slot until Compact runs
 * after the walk, and code that has run a callback checks the generation before going on.
 */
#include "platform/tween/tweens.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include <glm/ext/quaternion_exponential.hpp>

#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

enum class Tweens::Prop : uint8_t {
    None,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Euler,
    LocalEuler,
    LocalScale,
};

namespace {

enum class Kind : uint8_t { Value, Transform, Sequence, Callback };
// Dead lies between a kill and Compact: handles no longer resolve, but the callbacks and sequence
// links are still intact.
enum class Life : uint8_t { Free, Live, Dead };

// Passes of a finished loop announced in one update at most (a tiny looping tween after a long
// frame would otherwise call OnStepComplete thousands of times).
constexpr int64_t kMaxStepCallbacks = 16;
// Sequence passes walked one by one in one update at most; beyond that the sequence skips ahead.
constexpr int64_t kMaxPassesPerUpdate = 64;

const ObjectTable* TableOf(const EngineObject& o) {
    return ObjectTableOf(o);
}

// The vector holds x, y, z, w, while the glm constructor takes w first.
glm::quat AsQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 AsVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

// The part of a tween that ordinary updates touch. The rarely used rest sits in Extra, in a
// parallel array under the same slot number. Generation 0 is not given to a live record.
struct Tweens::Record {
    uint32_t generation = 1;
    uint32_t parent = kNone;  // the sequence that drives it
    Kind kind = Kind::Value;
    ValueKind value = ValueKind::Float;
    Prop prop = Prop::None;
    Life life = Life::Free;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    // Set when the delay has first run out. From then on the start value, delay and relative flag
    // can no longer be changed.
    bool started = false;
    // Keeps OnComplete from running twice; cleared when a sequence rewinds or starts the item
    // over.
    bool completed = false;
    bool realtime = false;
    // While set and not yet started, `to` is an offset; Capture turns it into an end value.
    bool relative = false;
    bool paused = false;
    bool fromSet = false;
    bool fromGetter = false;
    bool hasCurve = false;
    uint8_t callbacks = 0;  // bit per CallbackSlot that is set
    int32_t loops = 1;
    int32_t createdFrame = 0;
    int32_t cycle = 0;  // extra increments given by an incremental sequence
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;    // local time, delay included
    int64_t loop = 0;        // the loop the last update was in
    double loopStart = 0.0;  // where that loop began, after the delay
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    // Null when there is no target; such a tween counts as alive until it ends, is killed or the
    // scene is unloaded.
    const ObjectTable* table = nullptr;
    ObjectTable::Id target{};  // SetTarget: an object or a component
    ObjectTable::Id driven{};  // transform tweens: the object moved
    Setter set;
};

struct Tweens::Extra {
    uint32_t next = kNone;  // the free list, or the next item of a sequence
    uint32_t prev = kNone;  // the previous item of a sequence
    uint32_t firstChild = kNone;
    uint32_t lastChild = kNone;
    int64_t pass = 0;        // sequences: the pass being played
    float startAt = 0.0f;    // inside a sequence: where it begins
    float lastStart = 0.0f;  // sequences: where the item added last begins (for Join)
    // Starting at -1 rather than 0 lets a callback placed at time 0 pass the strict "previous <
    // startAt" test in MoveSequence.
    double seqTime = -1.0;   // sequences: the sequence time applied last (-1: before the start)
    ObjectTable::Id targetObject{};  // the object of the target
    std::shared_ptr<const AnimationCurve> curve;
    Getter get;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
};

namespace {
constexpr uint8_t Bit(Tweens::CallbackSlot slot) {
    return uint8_t(1u << static_cast<int>(slot));
}
}  // namespace

namespace {
// Generation 0 marks an empty id, so two empty ids do not match each other.
bool SameId(ObjectTable::Id a, ObjectTable::Id b) {
    return a.generation != 0 && a.slot == b.slot && a.generation == b.generation;
}
}  // namespace

// The high bits pick the chunk and the low bits the record in it. Chunks are separate heap blocks,
// so a Record reference stays valid when a callback creates tweens and chunks_ grows.
inline Tweens::Record& Tweens::At(uint32_t slot) const {
    return chunks_[slot >> kChunkBits][slot & kChunkMask];
}
inline Tweens::Extra& Tweens::Cold(uint32_t slot) const {
    return coldChunks_[slot >> kChunkBits][slot & kChunkMask];
}

Tweens::Tweens(World& world) : world_(world) {}

// Defined here, where Record and Extra are complete types, as deleting their arrays needs.
// Destroying the pool runs no OnKill.
Tweens::~Tweens() = default;

// --- the pool ----------------------------------------------------------------------------------

uint32_t Tweens::Allocate() {
    // With no free slot left, one chunk is added to both arrays. Its slots are pushed from the
    // highest down, so that they are handed out in rising order.
    if (freeHead_ == kNone) {
        chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
        coldChunks_.push_back(std::make_unique<Extra[]>(kChunkSize));
        const uint32_t first = capacity_;
        capacity_ += kChunkSize;
        for (uint32_t i = capacity_; i-- > first;) {
            Cold(i).next = freeHead_;
            freeHead_ = i;
        }
    }
    const uint32_t slot = freeHead_;
    Record& r = At(slot);
    Extra& x = Cold(slot);
    freeHead_ = x.next;
    // The generation outlives reuse of the slot, which is why handles to the previous tween keep
    // failing.
    const uint32_t generation = r.generation;
    r.parent = kNone;
    r.kind = Kind::Value;
    r.value = ValueKind::Float;
    r.prop = Prop::None;
    r.life = Life::Live;
    r.loopType = LoopType::Restart;
    r.ease = kDefaultEase;
    r.started = r.completed = r.realtime = r.relative = r.paused = r.fromSet = r.fromGetter =
        r.hasCurve = false;
    // The setter and callbacks themselves need no clearing here: FreeRecord emptied them when the
    // slot was given back.
    r.callbacks = 0;
    r.loops = 1;
    r.cycle = 0;
    r.createdFrame = world_.GetTime().frameCount;
    r.duration = r.delay = 0.0f;
    r.elapsed = 0.0;
    r.loop = 0;
    r.loopStart = 0.0;
    r.from = r.to = glm::vec4(0.0f);
    r.table = nullptr;
    r.target = r.driven = {};
    r.generation = generation;
    x.next = x.prev = x.firstChild = x.lastChild = kNone;
    x.pass = 0;
    x.startAt = x.lastStart = 0.0f;
    x.seqTime = -1.0;
    x.targetObject = {};
    // Items meant for a sequence enter this list too and are dropped by Compact. The push may move
    // the array, so walks that run callbacks use an index and read the size again at each step.
    active_.push_back(slot);
    return slot;
}

// Returns null for a handle that is out of range, stale or already killed, which makes the
// settings and controls below do nothing on an ended tween.
Tweens::Record* Tweens::Find(TweenHandle h) const {
    if (h.slot >= capacity_) return nullptr;
    Record& r = At(h.slot);
    return r.generation == h.generation && r.life == Life::Live ? &r : nullptr;
}

// Asked after user code has run, with a generation taken before it: a changed generation means the
// tween was killed in between.
bool Tweens::Alive(uint32_t slot, uint32_t generation) const {
    const Record& r = At(slot);
    return r.generation == generation && r.life == Life::Live;
}

// Marks a record dead (its handles stop resolving at once) and runs its OnKill. The record
// keeps its callbacks until it is freed, so a callback may kill the tween that is running it.
void Tweens::KillRecord(uint32_t slot) {
    Record& r = At(slot);
    // A second kill does nothing, including one made from the tween's own OnKill, since life is
    // changed before the callback runs.
    if (r.life != Life::Live) return;
    r.life = Life::Dead;
    ++r.generation;
    // Skips 0 when the counter wraps round.
    if (r.generation == 0) r.generation = 1;
    dirty_ = true;
    if (r.callbacks & Bit(CallbackSlot::Kill))
        world_.GetContainment().Run("tween OnKill", [&] { Cold(slot).onKill(); });
    // Items die with their sequence, after its own OnKill. The links can still be walked because
    // FreeRecord alone clears them.
    for (uint32_t c = Cold(slot).firstChild; c != kNone; c = Cold(c).next)
        KillRecord(c);
}

// Gives a slot back to the free list, the items of a sequence first. Clearing the callables
// releases whatever they captured; the flags tell which cold fields hold something.
void Tweens::FreeRecord(uint32_t slot) {
    Record& r = At(slot);
    Extra& x = Cold(slot);
    for (uint32_t c = x.firstChild; c != kNone;) {
        // Read before the call, because FreeRecord reuses `next` as the free-list link.
        const uint32_t next = Cold(c).next;
        FreeRecord(c);
        c = next;
    }
    r.set = nullptr;
    if (r.fromGetter) x.get = nullptr;
    if (r.callbacks) {
        x.onStart = nullptr;
        x.onUpdate = nullptr;
        x.onStepComplete = nullptr;
        x.onComplete = nullptr;
        x.onKill = nullptr;
    }
    if (r.hasCurve) x.curve.reset();
    if (r.life == Life::Live) ++r.generation;
    r.life = Life::Free;
    x.firstChild = x.lastChild = x.prev = kNone;
    x.next = freeHead_;
    freeHead_ = slot;
}

// Drops ended tweens and tweens taken into sequences from the update list; frees ended ones.
void Tweens::Compact() {
    dirty_ = false;
    size_t out = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t slot = active_[i];
        Record& r = At(slot);
        // Tested before the life of the record: a killed item stays linked in its sequence and is
        // freed with it. Freeing it here as well would cut the item list and put the slot on the
        // free list twice.
        if (r.parent != kNone) continue;  // now driven by its sequence
        if (r.life == Life::Dead) {
            FreeRecord(slot);
            continue;
        }
        active_[out++] = slot;
    }
    active_.resize(out);
}

// --- targets -----------------------------------------------------------------------------------

bool Tweens::TargetAlive(const Record& r) const {
    if (!r.table) return true;
    // The two ids are checked separately, since a target set by SetTarget may be a component or
    // another object that dies while the moved object lives on.
    if (r.target.generation != 0 && !r.table->Resolve(r.target)) return false;
    if (r.driven.generation != 0 && !r.table->Resolve(r.driven)) return false;
    return true;
}

// An object matches tweens aimed at it, at one of its components, or moving it; a component
// matches just those aimed at itself. The tables are compared first because ids have a meaning
// within one table.
bool Tweens::Matches(uint32_t slot, const EngineObject& target, bool isObject) const {
    const Record& r = At(slot);
    if (!r.table || !target.HasWorld() || r.table != TableOf(target)) return false;
    const ObjectTable::Id id = target.Id();
    if (isObject) return SameId(Cold(slot).targetObject, id) || SameId(r.driven, id);
    return SameId(r.target, id);
}

// Runs f; an exception is logged and kills the tween. True when the tween is still alive.
template <class F>
bool Tweens::Guarded(uint32_t slot, uint32_t generation, F&& f) {
    if (!world_.GetContainment().Run("tween callback", std::forward<F>(f))) {
        // The callback may have killed its own tween before it threw, so the kill is made if it is
        // still alive.
        if (Alive(slot, generation)) KillRecord(slot);
        return false;
    }
    return Alive(slot, generation);
}

// Runs one callback and tells whether the tween survived it. Without a callback it answers true
// straight away, as nothing has run that could have killed the tween, and the cold record is left
// untouched.
bool Tweens::Fire(uint32_t slot, uint32_t generation, CallbackSlot which) {
    if (!(At(slot).callbacks & Bit(which))) return true;
    Extra& x = Cold(slot);
    Callback* fn = nullptr;
    switch (which) {
        case CallbackSlot::Start:
            fn = &x.onStart;
            break;
        case CallbackSlot::Update:
            fn = &x.onUpdate;
            break;
        case CallbackSlot::StepComplete:
            fn = &x.onStepComplete;
            break;
        case CallbackSlot::Complete:
            fn = &x.onComplete;
            break;
        case CallbackSlot::Kill:
            fn = &x.onKill;
            break;
    }
    return Guarded(slot, generation, [&] { (*fn)(); });
}

// --- making tweens -----------------------------------------------------------------------------

TweenHandle Tweens::NewValue(EngineObject* target, ValueKind kind, const glm::vec4& from,
                             const glm::vec4& to, bool fromGetter, float duration, Setter set,
                             Getter get) {
    const uint32_t slot = Allocate();
    Record& r = At(slot);
    r.kind = Kind::Value;
    r.value = kind;
    r.from = from;
    r.to = to;
    // Without a given start value the getter is read by Capture, when the delay is over.
    // fromGetter stays set even if SetFrom supplies a value later, because writing an Alpha value
    // still needs the getter.
    r.fromSet = !fromGetter;
    r.fromGetter = fromGetter;
    r.duration = std::max(0.0f, duration);
    r.set = std::move(set);
    if (fromGetter) Cold(slot).get = std::move(get);
    const TweenHandle h{slot, r.generation};
    SetTarget(h, target);
    return h;
}

TweenHandle Tweens::NewTransform(SceneObject& object, Prop prop, ValueKind kind,
                                 const glm::vec4& to, float duration) {
    const uint32_t slot = Allocate();
    Record& r = At(slot);
    r.kind = Kind::Transform;
    r.value = kind;
    r.prop = prop;
    r.to = to;
    r.duration = std::max(0.0f, duration);
    // An object without a World leaves `driven` empty. Capture then finds nothing to read and the
    // tween is killed when it starts; if a start value was given, it runs on and Write does
    // nothing.
    if (object.HasWorld()) {
        r.table = TableOf(object);
        r.driven = object.Id();
        Cold(slot).targetObject = object.Id();
    }
    return {slot, r.generation};
}

Tween Tweens::Move(SceneObject& o, const glm::vec3& to, float d) {
    return Tween(this, NewTransform(o, Prop::Position, ValueKind::Vec3, Pack(to), d));
}
Tween Tweens::LocalMove(SceneObject& o, const glm::vec3& to, float d) {
    return Tween(this, NewTransform(o, Prop::LocalPosition, ValueKind::Vec3, Pack(to), d));
}
Tween Tweens::Rotate(SceneObject& o, const glm::quat& to, float d) {
    return Tween(this, NewTransform(o, Prop::Rotation, ValueKind::Quat, Pack(to), d));
}
Tween Tweens::LocalRotate(SceneObject& o, const glm::quat& to, float d) {
    return Tween(this, NewTransform(o, Prop::LocalRotation, ValueKind::Quat, Pack(to), d));
}
// Fast blends quaternions along the shorter arc, so extra full turns in the angles are lost. The
// other modes blend the angles themselves and keep those turns.
Tween Tweens::Rotate(SceneObject& o, const glm::vec3& euler, float d, RotateMode mode) {
    if (mode == RotateMode::Fast)
        return Tween(this,
                     NewTransform(o, Prop::Rotation, ValueKind::Quat, Pack(EulerToQuat(euler)), d));
    return Tween(this, NewTransform(o, Prop::Euler, ValueKind::Euler, Pack(euler), d));
}
Tween Tweens::LocalRotate(SceneObject& o, const glm::vec3& euler, float d, RotateMode mode) {
    if (mode == RotateMode::Fast)
        return Tween(this, NewTransform(o, Prop::LocalRotation, ValueKind::Quat,
                                        Pack(EulerToQuat(euler)), d));
    return Tween(this, NewTransform(o, Prop::LocalEuler, ValueKind::Euler, Pack(euler), d));
}
Tween Tweens::Scale(SceneObject& o, const glm::vec3& to, float d) {
    return Tween(this, NewTransform(o, Prop::LocalScale, ValueKind::Vec3, Pack(to), d));
}
Tween Tweens::Scale(SceneObject& o, float uniform, float d) {
    return Scale(o, glm::vec3(uniform), d);
}

Sequence Tweens::CreateSequence(EngineObject* target) {
    const uint32_t slot = Allocate();
    Record& r = At(slot);
    r.kind = Kind::Sequence;
    // The ease of a sequence bends its whole clock, so the default OutQuad would slow every item
    // towards the end on top of the item's own ease.
    r.ease = Ease::Linear;
    const TweenHandle h{slot, r.generation};
    SetTarget(h, target);
    return Sequence(this, h);
}

// --- settings ----------------------------------------------------------------------------------

void Tweens::SetEase(TweenHandle h, Ease ease) {
    if (Record* r = Find(h)) {
        r->ease = ease;
        r->hasCurve = false;
        Cold(h.slot).curve.reset();
    }
}
// A null or empty curve brings back the named ease. hasCurve is worked out before the pointer is
// moved from, and Apply relies on it to dereference the curve without a check.
void Tweens::SetEase(TweenHandle h, std::shared_ptr<const AnimationCurve> curve) {
    Record* r = Find(h);
    if (!r) return;
    r->hasCurve = curve && !curve->Empty();
    Cold(h.slot).curve = r->hasCurve ? std::move(curve) : nullptr;
}
void Tweens::SetDelay(TweenHandle h, float seconds) {
    // Ignored once started, because a new delay would shift the local time of a tween already
    // under way.
    if (Record* r = Find(h); r && !r->started) r->delay = std::max(0.0f, seconds);
}
void Tweens::SetLoops(TweenHandle h, int loops, LoopType type) {
    if (Record* r = Find(h); r && r->kind != Kind::Callback) {
        // Zero becomes one loop and a negative count becomes -1, endless. Inside a sequence
        // endless is cut to one loop, as the sequence needs an item of finite length.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
        if (r->parent != kNone && r->loops < 0) r->loops = 1;
    }
}
// Has an effect on top-level tweens and sequences; an item follows the clock of its sequence.
void Tweens::SetRealtime(TweenHandle h, bool realtime) {
    if (Record* r = Find(h)) r->realtime = realtime;
}
void Tweens::SetTarget(TweenHandle h, EngineObject* target) {
    Record* r = Find(h);
    if (!r) return;
    Extra& x = Cold(h.slot);
    r->target = {};
    // Without an explicit target a transform tween is still found through the object it moves.
    x.targetObject = r->driven;
    if (!target || !target->HasWorld()) {
        // The table is kept for a transform tween, which needs it to resolve `driven`.
        if (r->driven.generation == 0) r->table = nullptr;
        return;
    }
    r->table = TableOf(*target);
    r->target = target->Id();
    // For a component its object is remembered as well, so that killing by object also reaches
    // tweens aimed at the component.
    if (auto* c = dynamic_cast<Component*>(target))
        x.targetObject = c->Object().Id();
    else
        x.targetObject = target->Id();
}
void Tweens::SetRelative(TweenHandle h, bool relative) {
    if (Record* r = Find(h); r && !r->started) r->relative = relative;
}
void Tweens::SetFrom(TweenHandle h, const glm::vec4& value, ValueKind given) {
    Record* r = Find(h);
    if (!r || r->started || r->kind == Kind::Sequence || r->kind == Kind::Callback) return;
    // The value is converted to the form the tween blends in: angles given to a quaternion tween
    // become a quaternion, and a quaternion given to an angle tween becomes angles.
    if (r->value == ValueKind::Quat && given == ValueKind::Vec3)
        r->from = AsVec4(EulerToQuat(glm::vec3(value)));
    else if (r->value == ValueKind::Euler && given == ValueKind::Quat)
        r->from = glm::vec4(QuatToEuler(AsQuat(value)), 0.0f);
    else
        r->from = value;
    r->fromSet = true;
}
void Tweens::SetCallback(TweenHandle h, CallbackSlot slot, Callback fn) {
    Record* r = Find(h);
    if (!r) return;
    Extra& x = Cold(h.slot);
    // The bit is set from `fn` before `fn` is moved away below. Bit and callable must agree, since
    // Fire trusts the bit and calls without testing the callable.
    if (fn)
        r->callbacks |= Bit(slot);
    else
        r->callbacks &= uint8_t(~Bit(slot));
    switch (slot) {
        case CallbackSlot::Start:
            x.onStart = std::move(fn);
            break;
        case CallbackSlot::Update:
            x.onUpdate = std::move(fn);
            break;
        case CallbackSlot::StepComplete:
            x.onStepComplete = std::move(fn);
            break;
        case CallbackSlot::Complete:
            x.onComplete = std::move(fn);
            break;
        case CallbackSlot::Kill:
            x.onKill = std::move(fn);
            break;
    }
}

// The length of one loop without the delay, or 0 for an ended tween. For a sequence it grows as
// items are added.
float Tweens::Duration(TweenHandle h) const {
    const Record* r = Find(h);
    return r ? r->duration : 0.0f;
}
float Tweens::Elapsed(TweenHandle h) const {
    const Record* r = Find(h);
    return r ? static_cast<float>(std::max(0.0, r->elapsed - r->delay)) : 0.0f;
}
int Tweens::CompletedLoops(TweenHandle h) const {
    const Record* r = Find(h);
    if (!r || !r->started) return 0;
    // The index of the pass being played equals the number of passes before it.
    if (r->kind == Kind::Sequence) return static_cast<int>(Cold(h.slot).pass);
    if (r->duration <= 0.0f) return r->completed ? r->loops : 0;
    // With delay 1, duration 2 and 6 seconds elapsed this gives floor(5 / 2) = 2. The cap by the
    // loop count covers a last frame that runs past the end.
    const double n = std::floor((r->elapsed - r->delay) / r->duration);
    return static_cast<int>(r->loops < 0 ? n : std::min<double>(n, r->loops));
}

// --- queries and control -----------------------------------------------------------------------

bool Tweens::IsActive(TweenHandle h) const {
    return Find(h) != nullptr;
}

bool Tweens::IsPlaying(TweenHandle h) const {
    const Record* r = Find(h);
    if (!r) return false;
    // An item has no pause of its own; the flag of its sequence decides.
    if (r->parent != kNone) return !At(r->parent).paused;
    return !r->paused;
}

void Tweens::Pause(TweenHandle h) {
    // OnPhase skips a paused record, so its elapsed time stands still and Play resumes from there.
    if (Record* r = Find(h)) r->paused = true;
}
void Tweens::Play(TweenHandle h) {
    if (Record* r = Find(h)) r->paused = false;
}

void Tweens::Kill(TweenHandle h, bool complete) {
    if (!Find(h)) return;
    if (complete)
        Complete(h);
    else
        KillRecord(h.slot);
}

void Tweens::Complete(TweenHandle h) {
    Record* r = Find(h);
    // An item cannot be completed alone, because its time belongs to the sequence; the call then
    // does nothing.
    if (!r || r->parent != kNone || r->kind == Kind::Callback) return;
    CompleteRecord(h.slot);
}

// Completes by taking one large step to the end, so that OnStart, OnStepComplete and OnComplete
// run along the normal path. Endless tweens have no end to step to and are handled separately
// below.
void Tweens::CompleteRecord(uint32_t slot) {
    Record& r = At(slot);
    const uint32_t generation = r.generation;
    if (r.loops >= 0) {
        if (r.kind == Kind::Sequence) {
            // Starting it first settles its length (its items may have changed).
            if (!r.started) AdvanceSequence(slot, std::max(0.0, r.delay - r.elapsed));
            if (!Alive(slot, generation)) return;
            Record& s = At(slot);
            // Span leaves out a sequence's delay, so it is added here. The tiny extra keeps
            // rounding from leaving the clock just short of the end.
            AdvanceSequence(slot, std::max(0.0, s.delay + Span(slot) - s.elapsed) + 1e-9);
        } else {
            // With delay 1, duration 2, three loops and 2.5 seconds elapsed, Span is 7 and the
            // step 4.5.
            AdvanceTween(slot, std::max(0.0, Span(slot) - r.elapsed) + 1e-9);
        }
        if (Alive(slot, generation)) KillRecord(slot);
        return;
    }
    // Endless: end the loop being played.
    if (r.kind == Kind::Sequence) {
        if (!r.started) AdvanceSequence(slot, std::max(0.0, r.delay - r.elapsed));
        if (!Alive(slot, generation)) return;
        if (!MoveSequence(slot, generation, SequenceTime(slot, Cold(slot).pass, 1.0))) return;
    } else {
        // Carries a tween that is still waiting past its delay, so that its start value is
        // captured and OnStart runs before the end value is written.
        if (!GotoTween(slot, r.elapsed, std::max<double>(r.elapsed, r.delay), true)) return;
        Record& t = At(slot);
        const int64_t pass =
            t.duration > 0.0f ? static_cast<int64_t>((t.elapsed - t.delay) / t.duration) : 0;
        // Progress 1 of the current pass; an odd yoyo pass therefore finishes on the start value.
        if (!Guarded(slot, generation, [&] { Apply(slot, pass, 1.0); })) return;
    }
    // Called by hand because an endless tween does not reach completion in its normal update.
    if (!Fire(slot, generation, CallbackSlot::Complete)) return;
    KillRecord(slot);
}

int Tweens::Kill(const EngineObject& target, bool complete) {
    const bool isObject = dynamic_cast<const SceneObject*>(&target) != nullptr;
    int killed = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t slot = active_[i];
        Record& r = At(slot);
        // Items are passed over here and reached through their sequence below, so that none is
        // counted twice.
        if (r.life != Life::Live || r.parent != kNone) continue;
        // A matching sequence counts as one kill and takes its items with it.
        if (Matches(slot, target, isObject)) {
            ++killed;
            Kill(TweenHandle{slot, r.generation}, complete);
            continue;
        }
        if (r.kind != Kind::Sequence) continue;
        // The sequence itself does not match, so just the matching items die and the rest plays on
        // with its timing unchanged. Such items stop where they are even when `complete` is true.
        for (uint32_t c = Cold(slot).firstChild; c != kNone; c = Cold(c).next)
            if (At(c).life == Life::Live && Matches(c, target, isObject)) {
                ++killed;
                KillRecord(c);
            }
    }
    return killed;
}

// Walks the same records as Kill by target; paused tweens and those waiting for their delay count
// as well.
bool Tweens::IsTweening(const EngineObject& target) const {
    const bool isObject = dynamic_cast<const SceneObject*>(&target) != nullptr;
    for (uint32_t slot : active_) {
        const Record& r = At(slot);
        if (r.life != Life::Live || r.parent != kNone) continue;
        if (Matches(slot, target, isObject)) return true;
        if (r.kind != Kind::Sequence) continue;
        for (uint32_t c = Cold(slot).firstChild; c != kNone; c = Cold(c).next)
            if (At(c).life == Life::Live && Matches(c, target, isObject)) return true;
    }
    return false;
}

int Tweens::KillAll() {
    int killed = 0;
    // The size is read again at each step, so tweens created by an OnKill are killed in the same
    // walk.
    for (size_t i = 0; i < active_.size(); ++i) {
        Record& r = At(active_[i]);
        if (r.life != Life::Live || r.parent != kNone) continue;
        ++killed;
        KillRecord(active_[i]);
    }
    return killed;
}

size_t Tweens::ActiveCount() const {
    size_t n = 0;
    for (uint32_t slot : active_) {
        // A sequence counts as one, whatever it holds. Killed records can still be in the list
        // until the next Compact and are left out.
        const Record& r = At(slot);
        if (r.life == Life::Live && r.parent == kNone) ++n;
    }
    return n;
}

// --- sequences: building -----------------------------------------------------------------------

// Local time from the start to the end of the last loop (a tween's delay included; a sequence's
// own delay not, as it is outside the sequence's clock).
double Tweens::Span(uint32_t slot) const {
    const Record& r = At(slot);
    if (r.kind == Kind::Callback) return 0.0;
    // An endless tween is measured as one loop. Delay 0.5, duration 2 and three loops give 6.5 for
    // a tween and 6 for a sequence.
    const double loops = std::max(1, r.loops);
    if (r.kind == Kind::Sequence) return static_cast<double>(r.duration) * loops;
    return r.delay + static_cast<double>(r.duration) * loops;
}

// where: 0 append, 1 join, 2 insert at `at`.
void Tweens::AddToSequence(TweenHandle sequence, TweenHandle tween, int where, float at) {
    Record* s = Find(sequence);
    Record* t = Find(tween);
    Log& log = world_.GetLog();
    if (!s || s->kind != Kind::Sequence) return;
    if (s->started) {
        log.Warning("tween not added: the sequence has already started");
        return;
    }
    if (!t) {
        log.Warning("tween not added to the sequence: it has ended");
        return;
    }
    // An item must be fresh and top-level: its parent link and list links can serve one sequence,
    // and from now on the sequence sets its time.
    if (t->kind == Kind::Sequence || t->parent != kNone || t->started || tween == sequence) {
        log.Warning("tween not added to the sequence: it is a sequence, in a sequence or started");
        return;
    }
    if (t->loops < 0) t->loops = 1;
    Extra& sx = Cold(sequence.slot);
    Extra& tx = Cold(tween.slot);
    // Append starts at the current end and Join where the last addition began. After appending A
    // (2 s), joining B (1 s) and appending C, they start at 0, 0 and 2.
    const float start = where == 0 ? s->duration : where == 1 ? sx.lastStart : std::max(0.0f, at);
    tx.startAt = start;
    t->parent = sequence.slot;
    // Asks Compact to take the item out of the update list. Until then the walks skip it by its
    // parent.
    dirty_ = true;
    // Linked at the tail, so the list is in the order of adding, not of start time. MoveSequence
    // depends on this order when two items write the same property.
    tx.prev = sx.lastChild;
    tx.next = kNone;
    if (sx.lastChild != kNone)
        Cold(sx.lastChild).next = tween.slot;
    else
        sx.firstChild = tween.slot;
    sx.lastChild = tween.slot;
    // Inserted items and callbacks count here too, so a later Join lines up with them.
    sx.lastStart = start;
    // The maximum is taken because a joined or inserted item may end before the current end.
    s->duration = std::max(s->duration, static_cast<float>(start + Span(tween.slot)));
}

void Tweens::Append(TweenHandle s, TweenHandle t) {
    AddToSequence(s, t, 0, 0.0f);
}
void Tweens::Join(TweenHandle s, TweenHandle t) {
    AddToSequence(s, t, 1, 0.0f);
}
void Tweens::Insert(TweenHandle s, float at, TweenHandle t) {
    AddToSequence(s, t, 2, at);
}

void Tweens::AppendInterval(TweenHandle sequence, float seconds) {
    Record* s = Find(sequence);
    if (!s || s->kind != Kind::Sequence || s->started) return;
    // A following Join starts together with the gap and an Append after it: at duration 2 with a 1
    // second interval, they start at 2 and 3.
    Cold(sequence.slot).lastStart = s->duration;
    s->duration += std::max(0.0f, seconds);
}

void Tweens::PrependInterval(TweenHandle sequence, float seconds) {
    Record* s = Find(sequence);
    if (!s || s->kind != Kind::Sequence || s->started) return;
    seconds = std::max(0.0f, seconds);
    Extra& sx = Cold(sequence.slot);
    // Each item moves back by the interval, and lastStart below moves with them so that a later
    // Join still meets the last item.
    for (uint32_t c = sx.firstChild; c != kNone; c = Cold(c).next)
        Cold(c).startAt += seconds;
    s->duration += seconds;
    sx.lastStart += seconds;
}

void Tweens::InsertCallback(TweenHandle sequence, float at, Callback fn) {
    // Checked before a slot is taken, as a callback record refused by the sequence would stay in
    // the update list as a tween of its own.
    if (Record* s = Find(sequence); !s || s->kind != Kind::Sequence || s->started) return;
    const uint32_t slot = Allocate();
    Record& c = At(slot);
    // A callback is an item without length that keeps its function in the Start slot; MoveSequence
    // fires it when the clock crosses its start.
    c.kind = Kind::Callback;
    const TweenHandle h{slot, c.generation};
    SetCallback(h, CallbackSlot::Start, std::move(fn));
    AddToSequence(sequence, h, 2, at);
}

void Tweens::AppendCallback(TweenHandle sequence, Callback fn) {
    const Record* s = Find(sequence);
    if (!s || s->kind != Kind::Sequence) return;
    InsertCallback(sequence, s->duration, std::move(fn));
}

// --- playing -----------------------------------------------------------------------------------

void Tweens::Write(uint32_t slot, const glm::vec4& v) {
    Record& r = At(slot);
    if (r.kind == Kind::Value) {
        if (r.value == ValueKind::Alpha) {
            Extra& x = Cold(slot);
            // The current colour is read at each write and just its alpha replaced, so changes
            // made to the other channels meanwhile are kept.
            glm::vec4 c = x.get();
            c.w = v.x;
            At(slot).set(c);
        } else {
            r.set(v);
        }
        return;
    }
    // The object may have been destroyed since the last check; the write is then dropped. The cast
    // holds because `driven` is filled from a SceneObject.
    auto* o = static_cast<SceneObject*>(r.table ? r.table->Resolve(r.driven) : nullptr);
    if (!o) return;
    Transform& t = o->GetTransform();
    switch (r.prop) {
        case Prop::Position:
            t.SetPosition(glm::vec3(v));
            break;
        case Prop::LocalPosition:
            t.SetLocalPosition(glm::vec3(v));
            break;
        case Prop::Rotation:
            t.SetRotation(AsQuat(v));
            break;
        case Prop::LocalRotation:
            t.SetLocalRotation(AsQuat(v));
            break;
        case Prop::Euler:
            t.SetEulerAngles(glm::vec3(v));
            break;
        case Prop::LocalEuler:
            t.SetLocalEulerAngles(glm::vec3(v));
            break;
        case Prop::LocalScale:
            t.SetLocalScale(glm::vec3(v));
            break;
        case Prop::None:
            break;
    }
}

// Reads the start value (unless given) and resolves a relative end. False if the tween died.
bool Tweens::Capture(uint32_t slot) {
    Record& r = At(slot);
    const uint32_t generation = r.generation;
    // The start is read when the tween starts, not when it is made, so it continues from wherever
    // the target is after the delay.
    if (!r.fromSet) {
        if (r.kind == Kind::Transform) {
            auto* o = static_cast<SceneObject*>(r.table ? r.table->Resolve(r.driven) : nullptr);
            if (!o) return false;
            const Transform& t = o->GetTransform();
            switch (r.prop) {
                case Prop::Position:
                    r.from = glm::vec4(t.Position(), 0);
                    break;
                case Prop::LocalPosition:
                    r.from = glm::vec4(t.LocalPosition(), 0);
                    break;
                case Prop::Rotation:
                    r.from = AsVec4(t.Rotation());
                    break;
                case Prop::LocalRotation:
                    r.from = AsVec4(t.LocalRotation());
                    break;
                case Prop::Euler:
                    r.from = glm::vec4(t.EulerAngles(), 0);
                    break;
                case Prop::LocalEuler:
                    r.from = glm::vec4(t.LocalEulerAngles(), 0);
                    break;
                case Prop::LocalScale:
                    r.from = glm::vec4(t.LocalScale(), 0);
                    break;
                case Prop::None:
                    break;
            }
        } else if (r.fromGetter) {
            glm::vec4 v(0.0f);
            if (!Guarded(slot, generation, [&] { v = Cold(slot).get(); })) return false;
            // An alpha tween blends a single number, so the alpha is moved from w into x, where
            // Write expects it.
            At(slot).from = At(slot).value == ValueKind::Alpha ? glm::vec4(v.w, 0, 0, 0) : v;
        }
    }
    Record& t = At(slot);
    // Runs once per tween, guarded by `started`; a second run would add the start again. From 3
    // with an offset of 2 the end becomes 5.
    if (t.relative) {
        // Multiplying on the right applies the offset in the local frame of the start rotation.
        if (t.value == ValueKind::Quat)
            t.to = AsVec4(AsQuat(t.from) * AsQuat(t.to));
        else
            t.to = t.from + t.to;
    }
    return true;
}

void Tweens::Apply(uint32_t slot, int64_t pass, double progress) {
    Record& r = At(slot);
    double p = std::clamp(progress, 0.0, 1.0);
    // Mirrored before the ease, so the way back retraces the way out. With OutQuad, progress 0.25
    // of an odd pass becomes 0.75 and eases to 0.9375.
    if (r.loopType == LoopType::Yoyo && (pass & 1)) p = 1.0 - p;
    const float q = static_cast<float>(p);
    const float e = r.hasCurve ? Cold(slot).curve->Evaluate(q) : EaseValue(r.ease, q);
    // Whole steps to add on top of the blend: the tween's own finished loops and the passes of an
    // incremental sequence. From 0 to 10, pass 2 at eased 0.5 gives 25.
    const int64_t increments = (r.loopType == LoopType::Incremental ? pass : 0) + r.cycle;
    if (r.value == ValueKind::Quat) {
        const glm::quat a = AsQuat(r.from), b = AsQuat(r.to);
        glm::quat v = glm::slerp(a, b, e);
        if (increments != 0) {
            // The rotation that leads from a to b, applied once per increment so that each loop
            // begins where the last one ended. A quaternion and its negative are the same
            // rotation; choosing w >= 0 makes the power follow the shorter arc.
            glm::quat delta = b * glm::inverse(a);
            if (delta.w < 0) delta = -delta;
            v = glm::pow(delta, static_cast<float>(increments)) * v;
        }
        Write(slot, AsVec4(glm::normalize(v)));
        return;
    }
    const glm::vec4 change = r.to - r.from;
    Write(slot, r.from + change * (e + static_cast<float>(increments)));
}

// Puts a tween (alone or inside a sequence) at local time `now`. Forward moves run the
// callbacks; backward moves (a sequence rewinding or playing backward) only set values.
// False when the tween has died.
bool Tweens::GotoTween(uint32_t slot, double previous, double now, bool forward) {
    Record& r = At(slot);
    const uint32_t generation = r.generation;
    // Asked on each move, so a tween ends at its first move after its target was destroyed,
    // without a last write.
    if (r.table && !TargetAlive(r)) {
        KillRecord(slot);
        return false;
    }
    if (now < r.delay) {
        // A rewind to before the start puts back the start value and forgets the loop, so that a
        // later forward move counts its loops from zero.
        if (!forward && r.started) {
            r.completed = false;
            r.loop = 0;
            r.loopStart = 0.0;
            return Guarded(slot, generation, [&] { Apply(slot, 0, 0.0); });
        }
        return true;
    }
    if (!r.started) {
        // An item that has not started has no start value to go back to, so moving backward leaves
        // its target alone.
        if (!forward) return true;
        r.started = true;
        if (!Capture(slot)) {
            if (Alive(slot, generation)) KillRecord(slot);
            return false;
        }
        // The start value is captured first, so what OnStart changes on the target does not alter
        // where the tween begins.
        if (!Fire(slot, generation, CallbackSlot::Start)) return false;
    }
    Record& t = At(slot);
    const bool endless = t.loops < 0;
    const double d = t.duration;
    // Loops finished before this move: those of the loop the last move left it in.
    const int64_t donePrevious = previous >= t.delay ? t.loop : 0;
    int64_t doneNow;
    bool complete;
    int64_t pass;
    double progress;
    if (d <= 0.0) {
        // A zero-length tween runs once, whatever its loops.
        doneNow = endless ? 1 : t.loops;
        complete = true;
        // The last pass decides where a zero-length tween lands: a yoyo with two loops ends on its
        // start value, an incremental one with three loops three changes away.
        pass = std::max(1, t.loops) - 1;
        progress = 1.0;
    } else {
        const double local = now - t.delay;
        double into = local - t.loopStart;
        // While the time stays within the remembered loop, no division is needed to find it. With
        // delay 1 and duration 2, time 4 is local 3: loop 1, half way through.
        if (into < 0.0 || into >= d) {  // another loop than last time: find it
            t.loop = static_cast<int64_t>(std::floor(local / d));
            // The upper bound is the loop count itself, not the last index, because reaching it is
            // what marks the tween complete.
            if (!endless) t.loop = std::clamp<int64_t>(t.loop, 0, t.loops);
            t.loopStart = static_cast<double>(t.loop) * d;
            into = local - t.loopStart;
        }
        doneNow = t.loop;
        complete = !endless && doneNow >= t.loops;
        if (complete) {
            pass = t.loops - 1;
            progress = 1.0;
        } else {
            pass = doneNow;
            progress = into / d;
        }
    }
    // Moving backward updates the flag silently, which lets OnComplete run again when the sequence
    // next goes forward over the end.
    if (!forward) t.completed = complete;
    // The value is written before any of the callbacks below, so they see the target in its new
    // state. They run in the order update, step, complete, and each may kill the tween and end the
    // move.
    if (!Guarded(slot, generation, [&] { Apply(slot, pass, progress); })) return false;
    if (!forward) return true;
    if (!Fire(slot, generation, CallbackSlot::Update)) return false;
    const int64_t steps = std::min(doneNow - donePrevious, kMaxStepCallbacks);
    for (int64_t i = 0; i < steps; ++i)
        if (!Fire(slot, generation, CallbackSlot::StepComplete)) return false;
    if (complete && !At(slot).completed) {
        At(slot).completed = true;
        if (!Fire(slot, generation, CallbackSlot::Complete)) return false;
    }
    return true;
}

void Tweens::AdvanceTween(uint32_t slot, double dt) {
    Record& r = At(slot);
    const uint32_t generation = r.generation;
    const double previous = r.elapsed;
    r.elapsed += dt;
    if (!GotoTween(slot, previous, r.elapsed, true)) return;
    // The kill comes after GotoTween, so OnKill follows OnComplete.
    if (At(slot).completed && Alive(slot, generation)) KillRecord(slot);
}

// The sequence's own time for linear progress `progress` through pass `pass`.
double Tweens::SequenceTime(uint32_t slot, int64_t pass, double progress) const {
    const Record& s = At(slot);
    double p = std::clamp(progress, 0.0, 1.0);
    if (s.loopType == LoopType::Yoyo && (pass & 1)) p = 1.0 - p;
    const float q = static_cast<float>(p);
    const float e = s.hasCurve ? Cold(slot).curve->Evaluate(q) : EaseValue(s.ease, q);
    // The ease bends the sequence clock, and an overshooting ease can take it below 0 or past the
    // duration. A linear yoyo of 4 seconds at progress 0.25 of an odd pass stands at 3.
    return static_cast<double>(e) * s.duration;
}

// Moves a sequence's clock to `u` and puts its items there. False when the sequence has died.
bool Tweens::MoveSequence(uint32_t slot, uint32_t generation, double u) {
    Extra& sx = Cold(slot);
    const double previous = sx.seqTime;
    sx.seqTime = u;
    // Callbacks fire on the way out of a yoyo and stay silent on the way back, even if an ease
    // briefly turns the clock round.
    const bool forwardPass = !(At(slot).loopType == LoopType::Yoyo && (sx.pass & 1));
    // The direction follows the clock rather than the pass. Forward, items are moved in the order
    // of adding; backward, in reverse, so that of several items on one property the earliest added
    // writes last.
    if (u >= previous) {
        for (uint32_t c = sx.firstChild; c != kNone;) {
            Record& ch = At(c);
            Extra& cx = Cold(c);
            const uint32_t next = cx.next;
            if (ch.life == Life::Live) {
                if (ch.kind == Kind::Callback) {
                    // Open below and closed above, so a callback at 1 fires on a move from 0.9 to
                    // 1 and not again on the next from 1 to 1.1.
                    if (forwardPass && previous < cx.startAt && cx.startAt <= u)
                        Fire(c, ch.generation, CallbackSlot::Start);
                } else {
                    const double start = cx.startAt, span = Span(c);
                    // An item already completed and behind the clock is left alone. One the clock
                    // has jumped over in a single step is still moved, so its end value and
                    // callbacks are not lost.
                    if (u >= start && !(previous > start + span && ch.completed)) {
                        const double t1 = std::min(u - start, span);
                        const double t0 = ch.elapsed;
                        ch.elapsed = t1;
                        // The result is ignored because the death of an item does not end the
                        // sequence; the check below asks about the sequence itself.
                        GotoTween(c, t0, t1, true);
                    }
                }
            }
            if (!Alive(slot, generation)) return false;
            c = next;
        }
    } else {
        for (uint32_t c = sx.lastChild; c != kNone;) {
            Record& ch = At(c);
            Extra& cx = Cold(c);
            const uint32_t prev = cx.prev;
            if (ch.life == Life::Live && ch.kind != Kind::Callback) {
                const double start = cx.startAt, span = Span(c);
                // Just the items touched by the stretch from u back to the previous time are
                // moved; those ending before u keep their end value.
                if (start <= previous && start + span >= u) {
                    // Negative when the clock is now in front of the item, which GotoTween answers
                    // by restoring the start value.
                    const double t1 = std::min(u - start, span);
                    const double t0 = ch.elapsed;
                    ch.elapsed = t1;
                    GotoTween(c, t0, t1, false);
                }
            }
            if (!Alive(slot, generation)) return false;
            c = prev;
        }
    }
    return true;
}

// Starts pass `pass` of a looping sequence: rewinds (restart), shifts (incremental) or turns
// round (yoyo).
bool Tweens::BeginPass(uint32_t slot, uint32_t generation, int64_t pass) {
    Extra& sx = Cold(slot);
    sx.pass = pass;
    const LoopType type = At(slot).loopType;
    if (type == LoopType::Yoyo) {
        // An odd pass simply plays back from the end. An even one sets off again from the start,
        // so the clock returns to -1 for callbacks at time 0 and items may complete anew.
        if (!(pass & 1)) {
            sx.seqTime = -1.0;
            for (uint32_t c = sx.firstChild; c != kNone; c = Cold(c).next)
                At(c).completed = false;
        }
        return true;
    }
    // Raised before the rewind below, so that each item is put at its shifted start: an item from
    // 0 to 10 begins the second pass at 10.
    if (type == LoopType::Incremental)
        for (uint32_t c = sx.firstChild; c != kNone; c = Cold(c).next)
            ++At(c).cycle;
    // Rewound from last to first, so that of several items on one property the start value of the
    // first added remains.
    for (uint32_t c = sx.lastChild; c != kNone;) {
        Record& ch = At(c);
        const uint32_t prev = Cold(c).prev;
        if (ch.life == Life::Live && ch.kind != Kind::Callback && ch.started) {
            const double t0 = ch.elapsed;
            ch.elapsed = 0.0;
            // The time -1 lies before any delay, which selects the branch of GotoTween that
            // restores the start value.
            GotoTween(c, t0, -1.0, false);
        }
        if (At(c).life == Life::Live) At(c).completed = false;
        if (!Alive(slot, generation)) return false;
        c = prev;
    }
    Cold(slot).seqTime = -1.0;
    return true;
}

void Tweens::AdvanceSequence(uint32_t slot, double dt) {
    Record& s = At(slot);
    const uint32_t generation = s.generation;
    if (!TargetAlive(s)) {
        KillRecord(slot);
        return;
    }
    s.elapsed += dt;
    if (s.elapsed < s.delay) return;
    if (!s.started) {
        s.started = true;
        Extra& sx = Cold(slot);
        sx.pass = 0;
        sx.seqTime = -1.0;
        // Items may have changed their delay or loops after being added.
        float duration = 0.0f;
        for (uint32_t c = sx.firstChild; c != kNone; c = Cold(c).next)
            duration = std::max(duration, static_cast<float>(Cold(c).startAt + Span(c)));
        // Taking the maximum keeps an interval appended after the last item, which no item's end
        // accounts for.
        s.duration = std::max(s.duration, duration);
        if (!Fire(slot, generation, CallbackSlot::Start)) return;
    }
    Record& q = At(slot);
    Extra& qx = Cold(slot);
    const double d = q.duration;
    const bool endless = q.loops < 0;
    const double local = q.elapsed - q.delay;
    int64_t target;
    bool complete;
    double progress;
    if (d <= 0.0) {
        // Nothing but callbacks at time 0: one pass per update.
        target = qx.pass;
        complete = !endless;
        progress = 1.0;
    } else {
        // With delay 1, duration 2 and 4.5 seconds elapsed, local time is 3.5: pass 1 at progress
        // 0.75.
        target = static_cast<int64_t>(std::floor(local / d));
        complete = !endless && target >= q.loops;
        if (complete) target = q.loops - 1;
        progress = complete ? 1.0 : (local - static_cast<double>(target) * d) / d;
    }
    // Jumps to just before the target pass, leaving a full pass or two to walk. For a yoyo the new
    // pass must be as odd or even as the old one, so that the items stand at the right end: from
    // pass 0 to target 100 it resumes at 98, not 99. Skipped passes run no OnStepComplete.
    if (target - qx.pass > kMaxPassesPerUpdate) {
        int64_t skipTo = target - 1;
        if (q.loopType == LoopType::Yoyo && ((skipTo ^ qx.pass) & 1)) --skipTo;
        qx.pass = skipTo;
    }
    // Each pass is played to its very end before the next begins, so items and callbacks near the
    // end are not missed when a frame crosses the boundary.
    while (Cold(slot).pass < target) {
        const int64_t pass = Cold(slot).pass;
        if (!MoveSequence(slot, generation, SequenceTime(slot, pass, 1.0))) return;
        if (!Fire(slot, generation, CallbackSlot::StepComplete)) return;
        if (!BeginPass(slot, generation, pass + 1)) return;
    }
    if (!MoveSequence(slot, generation, SequenceTime(slot, target, progress))) return;
    if (!Fire(slot, generation, CallbackSlot::Update)) return;
    if (d <= 0.0 && endless) {
        if (!Fire(slot, generation, CallbackSlot::StepComplete)) return;
        BeginPass(slot, generation, Cold(slot).pass + 1);
        return;
    }
    if (!complete) return;
    // The loop above announces the passes before the last, so the last is announced here: with
    // three loops, two there and one here.
    if (!Fire(slot, generation, CallbackSlot::StepComplete)) return;
    At(slot).completed = true;
    if (!Fire(slot, generation, CallbackSlot::Complete)) return;
    KillRecord(slot);
}

void Tweens::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    const Time& time = world_.GetTime();
    const int frame = time.frameCount;
    const double gameDt = time.deltaTime, realDt = time.unscaledDeltaTime;
    // Tweens made by callbacks are appended and skipped (made in this frame).
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t slot = active_[i];
        Record& r = At(slot);
        // A tween made in this frame waits for the next one, so it is not charged with time that
        // passed before it existed.
        if (r.life != Life::Live || r.parent != kNone || r.paused || r.createdFrame == frame)
            continue;
        const double dt = r.realtime ? realDt : gameDt;
        if (r.kind == Kind::Sequence)
            AdvanceSequence(slot, dt);
        else
            AdvanceTween(slot, dt);
    }
    // Done after the walk, since it shifts the list and frees slots that the walk and its
    // callbacks may still be using.
    if (dirty_) Compact();
}

void Tweens::OnSceneUnloaded() {
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t slot = active_[i];
        const Record& r = At(slot);
        // Tweens without a target have no object whose death would end them, so they are killed
        // with the scene. The others are left to the target check on their next move.
        if (r.life == Life::Live && r.parent == kNone && !r.table) KillRecord(slot);
    }
}

}  // namespace engine
