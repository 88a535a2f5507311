#pragma once
#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace TarvoGames::Performance {

// A component base that keeps one registered instance of T: a second T, when created, destroys its own scene
// object with everything under it. A destroyed instance counts as none.
template <typename T>
class Performance_Singleton : public Engine::Behaviour {
public:
    // The registered instance, or nullptr (with an information message) when there is none.
    static T* Instance() {
        std::lock_guard<std::mutex> hold(Lock());
        T* instance = Registered().get();
        if (!instance) {
            const std::string name = FullName();
            Engine::Log::Info("[Singleton] An instance of " + name +
                              " is trying to be accessed, but it wasn't initialized first. Make sure to add an "
                              "instance of " +
                              name + " in the scene before  trying to access it.");
        }
        return instance;
    }

    // Whether this component is the registered instance.
    bool IsRegisteredInstance() const { return Registered().get() == static_cast<const T*>(this); }

    void Awake() override {
        T* registered = Registered().get();
        if (registered && registered != static_cast<T*>(this)) {
            Engine::SceneObject::Destroy(&sceneObject());
            return;
        }
        Registered() = static_cast<T*>(this);
    }

    void OnDestroy() override {
        if (IsRegisteredInstance()) Registered().Reset();
    }

private:
    static Engine::Ref<T>& Registered() {
        static Engine::Ref<T> instance;
        return instance;
    }
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::string FullName() {
        const Engine::TypeInfo* info = Engine::TypeRegistry::Instance().Find<T>();
        return info ? info->fullName() : std::string(typeid(T).name());
    }
};

}  // namespace TarvoGames::Performance
