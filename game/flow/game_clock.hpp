#pragma once
// GameClock: the one owner of the game's time scale. Three reasons stop game time, and each is
// held and released by its own caller only:
//
//   Failure       the failed level's panel is up (GameManager's failure step);
//   Pause         the pause panel is up (GameManager.PauseMenu, the sandbox's pause button);
//   NoConnection  the no-connection panel is up (CheckConnectivity, until its retry button finds
//                 the network back).
//
// The time scale is 0 while any reason holds and 1 while none does. So no caller undoes another's
// stop: resuming from a pause leaves a failed level stopped, and a network that comes back leaves
// a paused game paused. Resume and GuiOn release the pause and nothing else. A new scene starts
// with the clock running: the first loader or manager of every scene calls StartScene, which
// drops every reason (a panel kept across the load that still stops the game holds its reason
// again, as CheckConnectivity does in its next frame while the network is still gone).
//
// The engine's Time::timeScale stays the engine's knob; in the game only this class writes it,
// on every call below, from the reasons it holds.
//
// Lifecycle: a Service of the World (world.Get<game::GameClock>()), made on first use with no
// reason held; it lives as long as the World.
#include <cstdint>

#include "platform/core/service.hpp"

namespace engine {
class World;
}

namespace game {

class GameClock : public engine::Service {
  public:
    enum class Reason : uint8_t { Failure = 1, Pause = 2, NoConnection = 4 };

    explicit GameClock(engine::World& world) : world_(world) {}

    void Hold(Reason reason);
    void Release(Reason reason);
    bool Holds(Reason reason) const;
    // Some reason holds the clock at 0.
    bool Stopped() const { return held_ != 0; }
    // A new scene: every reason dropped, the clock running.
    void StartScene();

  private:
    void Apply();

    engine::World& world_;
    uint8_t held_ = 0;
};

}  // namespace game
