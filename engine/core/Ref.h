#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object or component: reads as null once the target has been destroyed.
// Use it for any reference that may outlive its target (a bot's opponent, a screen's map object).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : lifetime_(target ? target->Lifetime() : nullptr), target_(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return lifetime_ && lifetime_->object ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Comparisons with pointers, null and other handles go through this conversion.
    operator T*() const { return Get(); }

private:
    std::shared_ptr<ObjectLifetime> lifetime_;
    T* target_ = nullptr;
};

}  // namespace engine
