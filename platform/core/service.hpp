#pragma once
// Service: an engine system that lives in a World (physics, tweens, animation, navigation, UI,
// audio, the SDK stand-ins). The World creates a service the first time it is asked for it with
// World::Get<T>() (T must be constructible from World&), owns it, and destroys services in
// reverse order of creation after all scene objects are gone. The World calls each service at
// its phase of the frame.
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
};

}  // namespace engine
