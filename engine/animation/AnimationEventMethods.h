#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"

namespace Engine {

class Behaviour;
class SceneObject;

// The methods animation events may call, by name, for each behaviour type that offers them. A method
// registered for a base type serves its subclasses too.
class AnimationEventMethods {
public:
    // Calls the method on b when b is of the registering type; false when it is not.
    using Invoker = std::function<bool(Behaviour& b, const AnimationEvent& e)>;

    static void Add(std::string name, Invoker invoker);

    template <typename T>
    static void Add(std::string name, void (T::*method)()) {
        Add(std::move(name), [method](Behaviour& b, const AnimationEvent&) { return Call<T>(b, [&](T& t) { (t.*method)(); }); });
    }
    template <typename T>
    static void Add(std::string name, void (T::*method)(float)) {
        Add(std::move(name), [method](Behaviour& b, const AnimationEvent& e) {
            return Call<T>(b, [&](T& t) { (t.*method)(e.floatParameter); });
        });
    }
    template <typename T>
    static void Add(std::string name, void (T::*method)(int)) {
        Add(std::move(name), [method](Behaviour& b, const AnimationEvent& e) {
            return Call<T>(b, [&](T& t) { (t.*method)(e.intParameter); });
        });
    }
    template <typename T>
    static void Add(std::string name, void (T::*method)(const std::string&)) {
        Add(std::move(name), [method](Behaviour& b, const AnimationEvent& e) {
            return Call<T>(b, [&](T& t) { (t.*method)(e.stringParameter); });
        });
    }

    // Calls the event's method on every enabled behaviour of object that has it, in component order.
    // Returns how many were called.
    static int Send(SceneObject& object, const AnimationEvent& e);
    // Whether any registered type has a method of that name.
    static bool Known(std::string_view name);

private:
    template <typename T, typename F>
    static bool Call(Behaviour& b, F&& f) {
        T* t = dynamic_cast<T*>(&b);
        if (!t) return false;
        f(*t);
        return true;
    }
};

}  // namespace Engine
