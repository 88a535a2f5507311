#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/ServiceBase.h"
#include "game/data/ServiceProvider.h"
#include "game/data/ServiceRelay.h"

namespace TarvoGames::Internal::DataBank {

// A self-registering service of type T (T derives from Service<T>). When the asset is enabled it takes
// the ServiceProvider<T> slot; on the first scene load after that it makes a hidden object that survives
// scene changes, named after T's full name, whose relay calls OnUpdate and OnFixedUpdate, and then calls
// OnStart once.
template <typename T>
class Service : public ServiceBase {
public:
    // Set once the first scene load after enabling has been handled; later loads are ignored.
    bool anySceneLoaded = false;

    virtual void OnStart() {}

    // The enabled hook: runs when the asset is loaded; call it again to re-enable.
    virtual void OnEnable() {
        anySceneLoaded = false;
        if (sceneLoadedListener_) Engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedListener_);
        sceneLoadedListener_ =
            Engine::SceneManager::AddSceneLoadedListener([this](Engine::Scene&) { OnSceneLoaded(); });
        ServiceProvider<T>::Set(static_cast<T*>(this));
    }
    void OnLoaded() override { OnEnable(); }

private:
    void OnSceneLoaded() {
        if (anySceneLoaded) return;
        const Engine::TypeInfo* type = Engine::TypeRegistry::Instance().Find<T>();
        Engine::SceneObject* relayObject = Engine::SceneObject::Create(type ? type->fullName() : typeid(T).name());
        Engine::SceneManager::DontDestroyOnLoad(relayObject);
        relayObject->AddComponent<ServiceRelay>()->service = this;
        anySceneLoaded = true;
        OnStart();
    }

    int sceneLoadedListener_ = 0;
};

}  // namespace TarvoGames::Internal::DataBank
