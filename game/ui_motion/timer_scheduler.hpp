#pragma once
// TimerScheduler: the one component that ticks every running Timer of a World, once per frame in
// the Update phase, with the frame's game time (or real time for a timer that uses it). A timer
// handed over with Add starts ticking in the frame after the one it was added in, so a timer
// added from inside another timer's action, or from an Update that runs before the scheduler's,
// never gets a tick in the frame that made it. Finished timers are dropped in the frame they end.
// An exception out of one timer's tick is logged and does not keep the others from ticking.
//
// Lifecycle: made on first use, on a scene object of its own ("TimerScheduler") that is kept
// across scene loads; the World destroys it at shutdown. The static entry points find the
// scheduler of the given World (held by the World under the `Instance` handle, so a scheduler of
// another world or a destroyed one is never found) and make it when there is none.
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "game/ui_motion/timer.hpp"
#include "platform/core/component.hpp"
#include "platform/core/static_instance.hpp"

namespace engine {
class World;
}

namespace game {

class TimerScheduler : public engine::Component {
  public:
    // Hands `timer` to the world's scheduler (made first if there is none).
    static void Add(engine::World& world, std::shared_ptr<Timer> timer);
    // Running timers; 0 when the world has no scheduler yet.
    static int TimersCount(engine::World& world);
    static TimerScheduler& Of(engine::World& world);

    void Update() override;
    void OnCreate() override;

    BOOST_DESCRIBE_CLASS(TimerScheduler, (), (), (), ())

  private:
    static TimerScheduler* Find(engine::World& world);

    struct Entry {
        std::shared_ptr<Timer> timer;
        int addedInFrame;
    };
    std::vector<Entry> timers_;

    // The scheduler of each World, one at most; read through Find, which names the World.
    static inline engine::StaticInstance<TimerScheduler> Instance;
};

}  // namespace game
