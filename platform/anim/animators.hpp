#pragma once
// Animators: the service (world.Get<engine::Animators>()) that advances every enabled timeline
// player, animation controller and clip player in the animation phase of the frame, in that
// order (so a timeline's parameter keys are seen by controllers in the same frame), each group
// in the order its members were enabled. Components add themselves when enabled and remove
// themselves when disabled; the service owns none of them.
#include <vector>

#include "platform/core/service.hpp"

namespace engine {

class World;
class AnimationController;
class ClipPlayer;
class TimelinePlayer;

class Animators : public Service {
  public:
    explicit Animators(World& world) : world_(world) {}

    void Add(AnimationController& c);
    void Remove(AnimationController& c);
    void Add(ClipPlayer& c);
    void Remove(ClipPlayer& c);
    void Add(TimelinePlayer& c);
    void Remove(TimelinePlayer& c);

    void OnPhase(FramePhase phase) override;

  private:
    template <class T>
    struct List {
        std::vector<T*> items;
        bool dirty = false;
    };
    template <class T>
    static void Insert(List<T>& list, T* item);
    template <class T>
    static void Erase(List<T>& list, T* item);
    template <class T>
    void Run(List<T>& list);

    World& world_;
    List<TimelinePlayer> timelines_;
    List<AnimationController> controllers_;
    List<ClipPlayer> clipPlayers_;
};

}  // namespace engine
