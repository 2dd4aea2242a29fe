#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace DorskExtension::GUI {

// A screen reachable as T::Ins(). On creation the BaseGUI creation (SetUp) runs first, then the
// screen registers itself and, with needDontDestroy, survives scene loads. Destroying it clears Ins()
// only if it is still the registered one.
template <class T>
class BaseGUISingleton : public BaseGUI {
public:
    static T* Ins() { return instance; }

    // The base's alone; screens add their last work in TearDown() (Ins() is still this one).
    void OnDestroy() final
    {
        TearDown();
        if (instance == this) instance = nullptr;
    }
    virtual void TearDown() {}

    // Template setting.
    bool needDontDestroy = false;

protected:
    void OnCreated() final
    {
        instance = static_cast<T*>(this);
        if (needDontDestroy) gameObject().world().DontDestroyOnLoad(gameObject());
    }

    static inline T* instance = nullptr;
};

}  // namespace DorskExtension::GUI
