#pragma once
// AnalyticsInitializer: starts the analytics SDK once per run. It asks the SDK to check (and
// where it can, fix) its dependencies, and continues on the main thread with the answer: when
// they are available it takes the SDK's default app, switches analytics collection on and is
// initialised; otherwise it logs the status as an error and stays uninitialised. Nothing retries.
// Events are logged by their callers straight to the SDK (engine::Analytics).
//
// Lifecycle: created in the first scene and kept across scene loads; a later duplicate destroys
// its own scene object. Instance names the live one in the current World (StaticInstance).
#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"
#include "platform/core/static_instance.hpp"

namespace game {

class AnalyticsInitializer : public engine::Component {
  public:
    static inline engine::StaticInstance<AnalyticsInitializer> Instance;

    // The analytics SDK is ready.
    bool IsInitialized() const { return isInitialized_; }

    void OnCreate() override;
    void OnDestroy() override;

    BOOST_DESCRIBE_CLASS(AnalyticsInitializer, (), (), (), ())

  private:
    bool isInitialized_ = false;
    bool duplicate_ = false;
};

}  // namespace game
