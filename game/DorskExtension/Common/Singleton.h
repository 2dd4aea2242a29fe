#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace DorskExtension::Common {

// A manager reachable from anywhere through Ins(). The newest instance to be created takes over;
// destroying an instance that is no longer registered changes nothing. Awake and OnDestroy are the
// base's alone: derived classes put their start-up work in SetUp() (Ins() is already this one) and
// their last work in TearDown() (Ins() still is).
template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Ins() { return instance; }

    void Awake() final
    {
        instance = static_cast<T*>(this);
        if (needDontDestroy) gameObject().world().DontDestroyOnLoad(gameObject());
        SetUp();
    }

    void OnDestroy() final
    {
        TearDown();
        if (instance == this) instance = nullptr;
    }

    virtual void SetUp() {}
    virtual void TearDown() {}

    // Keep the object when level scenes are unloaded (a scene setting).
    bool needDontDestroy = false;

protected:
    static inline T* instance = nullptr;
};

}  // namespace DorskExtension::Common
