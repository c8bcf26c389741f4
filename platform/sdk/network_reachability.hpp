#pragma once
// NetworkReachability: whether the device can reach the internet, and by which kind of network.
// The command line (--offline) and tests set it; the ad network refuses to load without it and
// the game's connectivity check pauses behind its panel. Readable from any thread.
//
// Lifecycle: a Service of the World (world.Get<engine::NetworkReachability>()); reachable over a
// local network until set otherwise.
#include <atomic>

#include <boost/describe/enum.hpp>

#include "platform/core/service.hpp"

namespace engine {

class World;

enum class Reachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};
BOOST_DESCRIBE_ENUM(Reachability, NotReachable, ReachableViaCarrierDataNetwork,
                    ReachableViaLocalAreaNetwork)

class NetworkReachability : public Service {
  public:
    explicit NetworkReachability(World&) {}

    Reachability Get() const { return state_.load(); }
    bool Reachable() const { return Get() != Reachability::NotReachable; }
    void Set(Reachability state) { state_ = state; }

  private:
    std::atomic<Reachability> state_{Reachability::ReachableViaLocalAreaNetwork};
};

}  // namespace engine
