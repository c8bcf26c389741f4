#pragma once
// ConsentController: the scene component that runs the consent form. GatherConsent asks the
// consent SDK to gather the user's consent (showing its form where one is needed) and calls
// `onComplete` on the main thread with an error text, or none once the form is done. Whether ads
// may then be requested is the consent SDK's answer (ConsentService::CanRequestAds).
// Lifecycle: a component next to the AdManager in the first scene, kept across loads with it.
#include <functional>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "platform/core/component.hpp"

namespace game {

class ConsentController : public engine::Component {
  public:
    void GatherConsent(std::function<void(std::optional<std::string> error)> onComplete);

    BOOST_DESCRIBE_CLASS(ConsentController, (), (), (), ())
};

}  // namespace game
