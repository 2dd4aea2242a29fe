#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

// A component no scene holds: the first call to Instance() creates its object, named
// "(Singleton) <type>", which survives scene unloads and lives until the world ends.
template <class T>
class AutoInstantiateSingleton : public engine::Behaviour {
public:
    static T* Instance()
    {
        if (!instance) {
            engine::World& world = engine::World::Get();
            engine::GameObject& object =
                world.CreateGameObject("(Singleton) " + engine::ShortTypeName(typeid(T)));
            world.DontDestroyOnLoad(object);
            T& created = object.template AddComponent<T>();
            instance = &created;
        }
        return instance;
    }

    // The base's alone: derived classes put their work in SetUp() and TearDown().
    void Awake() final { SetUp(); }
    void OnDestroy() final
    {
        TearDown();
        if (instance == this) instance = nullptr;
    }

    virtual void SetUp() {}
    virtual void TearDown() {}

protected:
    static inline T* instance = nullptr;
};
