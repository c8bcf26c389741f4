#pragma once
// IAnimatedFields: implemented by a component whose authored fields need more than a plain write
// when an animation moves them. After a clip's field tracks have written a component's fields,
// the animator calls OnFieldsAnimated() on it — a slider moves its fill and handle to the new
// value and reports it, for example. Components whose fields are read where they are used (an
// image's fill amount, a graphic's colour) need nothing.
//
// Lifecycle: an interface; called from the animation phase, on the main thread.
namespace engine {

struct IAnimatedFields {
    virtual ~IAnimatedFields() = default;
    virtual void OnFieldsAnimated() = 0;
};

}  // namespace engine
