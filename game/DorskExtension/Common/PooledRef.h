#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/DorskExtension/Common/RecylableObject.h"

namespace DorskExtension::Common {

// A handle to one life of a pooled object: reads null once the object is destroyed, handed back to
// the pool or spawned again, so a reference taken in one life (a bot's nearest opponent) never
// follows the object into the next. T is the pooled object or a component under one (the nearest
// RecylableObject on the target's object or its ancestors decides the life); with none, the handle
// reads null only once the target is destroyed, as an engine::Ref does.
template <class T>
class PooledRef {
public:
    PooledRef() = default;
    PooledRef(std::nullptr_t) {}
    PooledRef(T* target) : target_(target)
    {
        if (!target) return;
        if constexpr (std::is_base_of_v<RecylableObject, T>) {
            pooled_ = target;
        } else {
            pooled_ = target->gameObject().template GetComponentInParent<RecylableObject>();
        }
        if (RecylableObject* pooled = pooled_.Get()) generation_ = pooled->Generation();
        tracksLife_ = pooled_.Get() != nullptr;
    }

    T* Get() const
    {
        T* target = target_.Get();
        if (!target || !tracksLife_) return target;
        RecylableObject* pooled = pooled_.Get();
        return pooled && pooled->Generation() == generation_ ? target : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

private:
    engine::Ref<T> target_;
    engine::Ref<RecylableObject> pooled_;
    uint32_t generation_ = 0;
    bool tracksLife_ = false;
};

}  // namespace DorskExtension::Common
