#pragma once
// Service: an engine system that lives in a World (physics, tweens, animation, navigation, UI,
// audio, the SDK stand-ins). The World creates a service the first time it is asked for it with
// World::Get<T>() (T must be constructible from World&), owns it, and calls each service at its
// phase of the frame. The World ends its services in two passes after all scene objects are
// gone: first every service stops its threads (StopThreads), then the services are destroyed in
// reverse order of creation. So no thread of one service still runs (and reaches another
// service, as the ad network's callbacks reach the device clock and analytics) while any
// service is being destroyed.
namespace engine {

enum class FramePhase {
    Dispatch,    // after input: work posted to the main thread
    Tweens,      // after routines and delayed calls
    Animation,   // animation controllers, clip and timeline players
    Navigation,  // agents
    EndOfFrame,  // after LateUpdate and end-of-frame routines, before destruction
};

class Service {
  public:
    virtual ~Service() = default;
    virtual void OnPhase(FramePhase) {}
    virtual void FixedStep(float) {}
    // After a scene switch has destroyed the old scene's objects, before the new one is built.
    virtual void OnSceneUnloaded() {}
    // At the World's end, before any service is destroyed: stop the threads this service runs
    // and join them, dropping the work they have not started. From then on the service starts
    // no thread and runs nothing off the main thread. Services without threads do nothing.
    virtual void StopThreads() {}
};

}  // namespace engine
