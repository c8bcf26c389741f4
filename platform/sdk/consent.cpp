/*
 * Simulates the consent form: Gather queues an action on MainThreadDispatcher, and that action
 * turns the chosen outcome into a status and a permission to request ads before it calls back.
 */
#include "platform/sdk/consent.hpp"

#include "platform/core/world.hpp"
#include "platform/sdk/main_thread_dispatcher.hpp"

namespace engine {

std::string_view ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

std::optional<ConsentOutcome> ConsentOutcomeFromName(std::string_view name) {
    if (name == "granted") return ConsentOutcome::Granted;
    if (name == "denied") return ConsentOutcome::Denied;
    if (name == "error") return ConsentOutcome::Error;
    return std::nullopt;
}

ConsentService::ConsentService(World& world) : world_(world) {
    // Made here so that the dispatcher exists before this service starts to queue actions on it.
    world.Get<MainThreadDispatcher>();
}

void ConsentService::Gather(std::function<void(std::optional<std::string>)> onComplete) {
    ++gathers_;
    // outcome_ is read when the action runs, not when Gather is called, so a SetOutcome in between
    // decides the answer.
    world_.Get<MainThreadDispatcher>().Enqueue([this, onComplete = std::move(onComplete)] {
        std::optional<std::string> error;
        switch (outcome_) {
            case ConsentOutcome::Granted:
                status_ = ConsentStatus::Obtained;
                canRequestAds_ = true;
                break;
            case ConsentOutcome::Denied:
                status_ = ConsentStatus::Required;
                canRequestAds_ = false;
                break;
            case ConsentOutcome::Error:
                // status_ keeps its earlier value here: after a grant it still reads Obtained,
                // while canRequestAds_ turns false.
                canRequestAds_ = false;
                error = "the consent form could not be loaded";
                break;
        }
        if (onComplete) onComplete(error);
    });
}

}  // namespace engine
