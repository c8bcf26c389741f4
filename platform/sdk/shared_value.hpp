#pragma once
// SharedValue<T>: a value that the main thread and an SDK's callback thread both read and write.
// Every access takes the value's own lock, so an exchange between the two threads is race-free;
// the value is copied in and out, never handed out by reference.
//
// Ownership: a SharedValue is a handle. Copies share one value, so a callback that runs on
// another thread keeps the value alive by holding a copy, even after the component that declared
// it is gone. A class that must not share its state with a copy of itself (a component) deletes
// its copy constructor.
#include <memory>
#include <mutex>
#include <utility>

namespace engine {

template <class T>
class SharedValue {
  public:
    SharedValue() : state_(std::make_shared<State>()) {}
    explicit SharedValue(T value) : state_(std::make_shared<State>(std::move(value))) {}

    T Get() const {
        std::lock_guard lock(state_->mutex);
        return state_->value;
    }
    void Set(T value) const {
        std::lock_guard lock(state_->mutex);
        state_->value = std::move(value);
    }
    // Sets `value` and returns the one it replaced, in one step.
    T Exchange(T value) const {
        std::lock_guard lock(state_->mutex);
        std::swap(state_->value, value);
        return value;
    }
    // Replaces the value with `value` only while it still equals `expected`; true when it did.
    bool CompareExchange(const T& expected, T value) const {
        std::lock_guard lock(state_->mutex);
        if (!(state_->value == expected)) return false;
        state_->value = std::move(value);
        return true;
    }

  private:
    struct State {
        State() = default;
        explicit State(T v) : value(std::move(v)) {}
        std::mutex mutex;
        T value{};
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
