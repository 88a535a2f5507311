#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace TarvoGames {

// A component base with one static slot per T. Instance() returns the slot's live instance, else the first T
// in the loaded scenes, else a new T on a new scene object named after the type. A second T made later is
// left alone (it neither replaces nor destroys the first); the first access decides which one is used.
template <typename T>
class Singleton : public Engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = m_instance.get()) return live;
        if (T* found = Engine::SceneManager::FindComponent<T>(true)) {
            m_instance = found;
            return found;
        }
        Engine::SceneObject* object = Engine::SceneObject::Create(TypeName());
        m_instance = object->AddComponent<T>();
        return m_instance.get();
    }

protected:
    static inline Engine::Ref<T> m_instance;

private:
    static std::string TypeName() {
        const Engine::TypeInfo* info = Engine::TypeRegistry::Instance().Find<T>();
        return info ? info->name() : std::string("Singleton");
    }
};

}  // namespace TarvoGames
