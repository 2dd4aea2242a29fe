#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/math/Math.h"
#include "engine/tween/TweenBase.h"

namespace engine {

class Sequence;

// Value types a generic tween interpolates: float, Vector2, Vector3, Vector4/Color (component-wise)
// and Quaternion (spherical, along the short arc).
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
    std::same_as<T, Vector4> || std::same_as<T, Quaternion>;

// A handle to one property tween (see TweenBase for the states). Built by Tween::To or the shortcut
// functions (DOMove, DOScale, ... in TransformTweens.h; the interface ones live beside the widgets).
//
//   Tween t = DOMove(transform, target, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn);
//
// Keep the handle by value: the options return a copy naming the same tween.
// Timing: a tween made before the frame's tween update (in Start or Update) advances in that same
// update; one made later in the frame (a routine, LateUpdate, the end of the frame) or inside a tween
// callback starts advancing on the next frame.
class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;

    // Default Ease::OutQuad (kDefaultEase).
    Tween SetEase(Ease ease) const;
    // The end value is an offset from the start value read when the tween starts (for rotations,
    // a rotation applied after the start one). Call before the tween starts.
    Tween SetRelative(bool relative = true) const;
    // Plays from the given value to the current one: the target jumps to the given value now (added
    // to the current value when relative). Property tweens of float/vector/quaternion values only.
    Tween From(bool relative = false) const;

    // A tween from the current value (read through getter when the tween starts) to endValue, written
    // through setter on every update. duration in seconds (0 jumps to the end on the first update).
    // Without a target the tween runs until it ends or is killed: use the overload with a target
    // whenever the getter or setter reaches into a scene object.
    template <TweenValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration)
    {
        return Create(nullptr, std::move(getter), std::move(setter), endValue, duration);
    }
    // The same, stopping quietly once target is destroyed (getter and setter are not called again).
    template <TweenValue T>
    static Tween To(const Object& target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration)
    {
        return Create(&target, std::move(getter), std::move(setter), endValue, duration);
    }

    using TweenBase::Kill;
    // Kills every top-level tween and sequence with that id (tweens inside a sequence are left to it);
    // with complete, each jumps to its end and runs OnComplete once. Returns how many were killed.
    template <class Id>
    requires(std::constructible_from<TweenId, Id> &&
             !std::same_as<std::remove_cvref_t<Id>, bool>) static int Kill(Id&& id, bool complete = false)
    {
        return KillById(TweenId(std::forward<Id>(id)), complete);
    }
    // Kills every top-level tween and sequence whose target is that object (the exact object: a
    // transform's tweens target the Transform component). Returns how many were killed.
    static int KillTarget(const Object& target, bool complete = false);

    // For the engine's shortcut functions.
    explicit Tween(detail::TweenKey key) : TweenSettings(key) {}

private:
    static int KillById(const TweenId& id, bool complete);
    static Tween Create(const Object* target, std::function<float()> getter,
                        std::function<void(float)> setter, float endValue, float duration);
    static Tween Create(const Object* target, std::function<Vector2()> getter,
                        std::function<void(Vector2)> setter, Vector2 endValue, float duration);
    static Tween Create(const Object* target, std::function<Vector3()> getter,
                        std::function<void(Vector3)> setter, Vector3 endValue, float duration);
    static Tween Create(const Object* target, std::function<Vector4()> getter,
                        std::function<void(Vector4)> setter, Vector4 endValue, float duration);
    static Tween Create(const Object* target, std::function<Quaternion()> getter,
                        std::function<void(Quaternion)> setter, Quaternion endValue, float duration);
};

// The same type: user code may keep either name.
using TweenHandle = Tween;

}  // namespace engine
