#pragma once

namespace Engine {

class SceneObject;
struct AnimationEvent;

// Calls animation events on the registered methods (TypeRegistry, Method) of the behaviours of an object.
// A method takes no parameter, or one float, int or string, which gets the event's parameter of that type.
class AnimationEventMethods {
public:
    // Calls the event's method on every enabled behaviour of object whose registered type (or a base) has
    // it, in component order; a method is looked up here first, then in the bases. Returns how many were
    // called. A method whose parameter an event cannot fill is reported once and skipped.
    static int Send(SceneObject& object, const AnimationEvent& event);
};

}  // namespace Engine
