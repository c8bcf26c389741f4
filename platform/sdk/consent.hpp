#pragma once
// ConsentService: the consent SDK stand-in. It knows the user's consent status and whether ads
// may be requested, and gathers consent (the consent form) on request. What the simulated user
// answers is a setting (--consent): granted (ads may be requested), denied (they may not) or
// error (the form fails to load; ads may not be requested). Nothing is remembered between runs:
// every run starts with the status unknown and ads not yet allowed.
//
// Gather completes on the main thread at the start of the next frame, with an error text or
// none. Main thread only.
//
// Lifecycle: a Service of the World (world.Get<engine::ConsentService>()).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/service.hpp"

namespace engine {

class World;

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class ConsentOutcome { Granted, Denied, Error };

std::string_view ConsentStatusName(ConsentStatus status);
// "granted", "denied" or "error"; none for another word.
std::optional<ConsentOutcome> ConsentOutcomeFromName(std::string_view name);

class ConsentService : public Service {
  public:
    explicit ConsentService(World& world);

    ConsentStatus Status() const { return status_; }
    bool CanRequestAds() const { return canRequestAds_; }

    void SetOutcome(ConsentOutcome outcome) { outcome_ = outcome; }
    ConsentOutcome Outcome() const { return outcome_; }

    void Gather(std::function<void(std::optional<std::string> error)> onComplete);
    int GatherCount() const { return gathers_; }

  private:
    World& world_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool canRequestAds_ = false;
    ConsentOutcome outcome_ = ConsentOutcome::Granted;
    int gathers_ = 0;
};

}  // namespace engine
