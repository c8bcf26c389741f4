#pragma once
// TimerManager: the one countdown of a level scene, shared by its reward pickups. StartTimer
// runs it from a duration down to 0; every frame it raises OnTimerUpdated with the time left, and
// when it reaches 0 it stops and raises OnTimerEnded once. The last pickup entered owns it.
//
// The two events hold handlers by owner: adding a handler for an owner that already has one
// replaces it (so a pickup entered twice is called once), and Remove takes the owner's handler
// away. A handler may add or remove handlers, its own included, while the event runs.
//
// Lifecycle: a singleton component (first wins: a second one destroys its own object); Instance
// reads empty once it is destroyed.
#include <functional>
#include <vector>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/static_instance.hpp"

namespace game {

// Handlers by owner, called in the order they were added.
template <class... Args>
class OwnedEvent {
  public:
    void Add(const void* owner, std::function<void(Args...)> fn) {
        for (auto& h : handlers_)
            if (h.owner == owner) {
                h.fn = std::move(fn);
                return;
            }
        handlers_.push_back({owner, std::move(fn)});
    }
    void Remove(const void* owner) {
        std::erase_if(handlers_, [&](const Handler& h) { return h.owner == owner; });
    }
    bool Has(const void* owner) const {
        for (const auto& h : handlers_)
            if (h.owner == owner) return true;
        return false;
    }
    size_t Count() const { return handlers_.size(); }
    // Calls the handlers there when it starts that are still there when their turn comes.
    void Invoke(Args... args) const {
        const std::vector<Handler> now = handlers_;
        for (const auto& h : now)
            if (Has(h.owner) && h.fn) h.fn(args...);
    }

  private:
    struct Handler {
        const void* owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Handler> handlers_;
};

class TimerManager : public engine::Component {
  public:
    static inline engine::StaticInstance<TimerManager> Instance;

    OwnedEvent<float> OnTimerUpdated;
    OwnedEvent<> OnTimerEnded;
    float timerDuration = 0.0f;
    float currentTime = 0.0f;
    bool isTimerRunning = false;

    void StartTimer(float duration);
    void StopTimer();
    void ResetTimer();

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    BOOST_DESCRIBE_CLASS(TimerManager, (), (timerDuration, StopTimer, ResetTimer), (), ())
};

}  // namespace game
