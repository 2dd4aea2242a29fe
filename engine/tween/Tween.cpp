/*
 * Creates value tweens and applies the ease, relative and From options to them. The five Create
 * overloads, one per value type, meet in one template that asks the current manager for a record
 * and stores the getter, setter and end value in it as a driver. Options find that record again
 * through the key of the handle and have no effect once it is gone.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

namespace {

// Null when no manager owns the key or the manager has no such record. Callers use the pointer at
// once and look it up again next time.
detail::TweenRecord* Resolve(const detail::TweenKey& key)
{
    TweenManager* manager = TweenManager::Owner(key);
    return manager ? manager->Find(key) : nullptr;
}

template <class T>
Tween CreateValueTween(const Object* target, std::function<T()> getter, std::function<void(T)> setter,
                       T endValue, float duration)
{
    // Calling an empty std::function throws, so it is refused here, before a record exists. The
    // caller gets a default handle.
    if (!getter || !setter) {
        Log::Error("[Tween] Tween::To needs both a getter and a setter");
        return Tween();
    }
    TweenManager& manager = TweenManager::Current();
    detail::TweenKey key = manager.Create(target, duration);
    manager.Find(key)->driver = detail::ValueDriver<T>{std::move(getter), std::move(setter), endValue};
    return Tween(key);
}

}  // namespace

Tween Tween::SetEase(Ease ease) const
{
    if (detail::TweenRecord* record = Resolve(key_)) record->ease = ease;
    return *this;
}

Tween Tween::SetRelative(bool relative) const
{
    if (detail::TweenRecord* record = Resolve(key_)) record->relative = relative;
    return *this;
}

Tween Tween::From(bool relative) const
{
    // Goes to the manager instead of setting a field, because the target has to jump to the given
    // value right away.
    if (TweenManager* manager = TweenManager::Owner(key_)) manager->ApplyFrom(key_, relative);
    return *this;
}

// Lets the Kill template in the header reach DOTween without including its header there.
int Tween::KillById(const TweenId& id, bool complete)
{
    return DOTween::Kill(id, complete);
}

int Tween::KillTarget(const Object& target, bool complete)
{
    return DOTween::KillTarget(target, complete);
}

Tween Tween::Create(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration)
{
    return CreateValueTween(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::Create(const Object* target, std::function<Vector2()> getter,
                    std::function<void(Vector2)> setter, Vector2 endValue, float duration)
{
    return CreateValueTween(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::Create(const Object* target, std::function<Vector3()> getter,
                    std::function<void(Vector3)> setter, Vector3 endValue, float duration)
{
    return CreateValueTween(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::Create(const Object* target, std::function<Vector4()> getter,
                    std::function<void(Vector4)> setter, Vector4 endValue, float duration)
{
    return CreateValueTween(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::Create(const Object* target, std::function<Quaternion()> getter,
                    std::function<void(Quaternion)> setter, Quaternion endValue, float duration)
{
    return CreateValueTween(target, std::move(getter), std::move(setter), endValue, duration);
}

}  // namespace engine
