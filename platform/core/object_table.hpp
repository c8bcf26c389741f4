#pragma once
// The table of live engine objects (scene objects and components) of one World.
// Every object takes a slot when it is created and gives it back when it is destroyed; the slot's
// generation goes up on release, so a handle (slot plus generation) to a destroyed object no
// longer resolves. Owned by the World; objects register and unregister themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class EngineObject;

class ObjectTable {
  public:
    struct Id {
        uint32_t slot = 0;
        uint32_t generation = 0;  // 0 never names a live object
    };

    Id Register(EngineObject* object);
    void Unregister(Id id);

    EngineObject* Resolve(Id id) const {
        if (id.generation == 0 || id.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }

    size_t LiveCount() const { return live_; }

  private:
    struct Slot {
        EngineObject* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    std::vector<Slot> slots_;
    uint32_t freeHead_ = UINT32_MAX;
    size_t live_ = 0;
};

// Base of everything a Ref can name. Holds the identity that the object table hands out.
class World;

class EngineObject {
  public:
    EngineObject() = default;
    // A copy is a new object: it gets its own identity when it is registered.
    EngineObject(const EngineObject&) : world_(nullptr), id_() {}
    EngineObject& operator=(const EngineObject&) { return *this; }
    virtual ~EngineObject() = default;

    World& GetWorld() const { return *world_; }
    bool HasWorld() const { return world_ != nullptr; }
    ObjectTable::Id Id() const { return id_; }

  protected:
    friend class World;
    World* world_ = nullptr;
    ObjectTable::Id id_;
};

}  // namespace engine
