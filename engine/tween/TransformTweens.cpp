/*
 * Builds the tweens that move, scale, rotate and hop a Transform. Most go through Tween::To with a
 * getter and a setter that capture a pointer to the transform, which is also passed as the tween's
 * target. Added rotations and jumps instead create a record in the current manager and give it a
 * driver of their own. No start value is read while building; the getters do that later.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

namespace {

// The getters and setters hold the plain pointer: the tween's target is this transform, and the
// manager never calls them once it is destroyed.

Tween PositionAxis(Transform& transform, int axis, float endValue, float duration)
{
    Transform* t = &transform;
    return Tween::To<float>(
        transform, [t, axis] { return t->position()[axis]; },
        [t, axis](float value) {
            // Reads the whole position afresh on every update and replaces one component, so an X
            // tween and a Y tween can run together and other code may move the remaining axes
            // meanwhile.
            Vector3 position = t->position();
            position[axis] = value;
            t->SetPosition(position);
        },
        endValue, duration);
}

Tween LocalPositionAxis(Transform& transform, int axis, float endValue, float duration)
{
    Transform* t = &transform;
    return Tween::To<float>(
        transform, [t, axis] { return t->localPosition()[axis]; },
        [t, axis](float value) {
            // Same read, replace and write as for the world position, but in local units, so both
            // calls must stay on the local accessors.
            Vector3 position = t->localPosition();
            position[axis] = value;
            t->SetLocalPosition(position);
        },
        endValue, duration);
}

Tween ScaleAxis(Transform& transform, int axis, float endValue, float duration)
{
    Transform* t = &transform;
    return Tween::To<float>(
        transform, [t, axis] { return t->localScale()[axis]; },
        [t, axis](float value) {
            // The other two axes keep whatever scale they have at this moment, not the one they
            // had when the tween was made.
            Vector3 scale = t->localScale();
            scale[axis] = value;
            t->SetLocalScale(scale);
        },
        endValue, duration);
}

// The mode decides what is interpolated: a quaternion for Fast, the three angles for
// FastBeyond360, and an added angle for the two AxisAdd modes. The local flag picks the accessors
// for the first two only; the AxisAdd modes ignore it, so DORotate and DOLocalRotate build the
// same tween there.
Tween Rotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode, bool local)
{
    Transform* t = &transform;
    switch (mode) {
        case RotateMode::Fast:
            // Euler turns the end angles into a quaternion at once, which loses whole turns: 370
            // degrees about one axis ends up as the rotation for 10.
            if (local) {
                return Tween::To<Quaternion>(
                    transform, [t] { return t->localRotation(); },
                    [t](Quaternion value) { t->SetLocalRotation(value); }, Euler(endEuler), duration);
            }
            return Tween::To<Quaternion>(
                transform, [t] { return t->rotation(); }, [t](Quaternion value) { t->SetRotation(value); },
                Euler(endEuler), duration);
        // Angles are tweened component by component, so 0 to 720 on one axis passes 360 at half
        // progress. As quaternions, both ends would be the same rotation and nothing would turn.
        case RotateMode::FastBeyond360:
            if (local) {
                return Tween::To<Vector3>(
                    transform, [t] { return t->localEulerAngles(); },
                    [t](Vector3 value) { t->SetLocalEulerAngles(value); }, endEuler, duration);
            }
            return Tween::To<Vector3>(
                transform, [t] { return t->eulerAngles(); }, [t](Vector3 value) { t->SetEulerAngles(value); },
                endEuler, duration);
        // The only modes that reach the code below; the other two have returned by now.
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: break;
    }
    // A quaternion cannot hold whole turns, so the added angle itself is what gets tweened.
    TweenManager& manager = TweenManager::Current();
    detail::TweenKey key = manager.Create(&transform, duration);
    detail::AxisAddDriver driver;
    driver.transform = t;
    driver.worldAxes = mode == RotateMode::WorldAxisAdd;
    // Kept as plain degrees: 12 turns and 14 degrees stay 4334.
    driver.degrees = endEuler;
    // The key was made just above in the same manager, so the result of Find is used without a
    // null check.
    manager.Find(key)->driver = driver;
    return Tween(key);
}

// Only stores the settings of the move in a driver; world and local jumps differ by one flag.
Tween Jump(Transform& transform, Vector3 endValue, float jumpPower, int numJumps, float duration, bool local)
{
    TweenManager& manager = TweenManager::Current();
    detail::TweenKey key = manager.Create(&transform, duration);
    detail::JumpDriver driver;
    driver.transform = &transform;
    driver.local = local;
    driver.endParam = endValue;
    driver.power = jumpPower;
    // A count of 0 or less becomes 1, so the driver holds at least one hop.
    driver.jumps = std::max(1, numJumps);
    manager.Find(key)->driver = driver;
    return Tween(key);
}

}  // namespace

Tween DOMove(Transform& transform, Vector3 endValue, float duration)
{
    Transform* t = &transform;
    // The setter writes all three axes. A DOMoveX running on the same transform would therefore
    // compete with it, and the last one to update in a frame would win.
    return Tween::To<Vector3>(
        transform, [t] { return t->position(); }, [t](Vector3 value) { t->SetPosition(value); }, endValue,
        duration);
}

Tween DOMoveX(Transform& transform, float endValue, float duration)
{
    // The axis number indexes the vector: 0 is x, 1 is y and 2 is z.
    return PositionAxis(transform, 0, endValue, duration);
}
Tween DOMoveY(Transform& transform, float endValue, float duration)
{
    return PositionAxis(transform, 1, endValue, duration);
}
Tween DOMoveZ(Transform& transform, float endValue, float duration)
{
    return PositionAxis(transform, 2, endValue, duration);
}

Tween DOLocalMove(Transform& transform, Vector3 endValue, float duration)
{
    Transform* t = &transform;
    return Tween::To<Vector3>(
        transform, [t] { return t->localPosition(); }, [t](Vector3 value) { t->SetLocalPosition(value); },
        endValue, duration);
}

Tween DOLocalMoveX(Transform& transform, float endValue, float duration)
{
    return LocalPositionAxis(transform, 0, endValue, duration);
}
Tween DOLocalMoveY(Transform& transform, float endValue, float duration)
{
    return LocalPositionAxis(transform, 1, endValue, duration);
}
Tween DOLocalMoveZ(Transform& transform, float endValue, float duration)
{
    return LocalPositionAxis(transform, 2, endValue, duration);
}

Tween DOScale(Transform& transform, float endValue, float duration)
{
    // The explicit Vector3 selects the overload below; a plain float would call this function
    // again without end.
    return DOScale(transform, Vector3(endValue), duration);
}

Tween DOScale(Transform& transform, Vector3 endValue, float duration)
{
    Transform* t = &transform;
    // Each axis runs from its own start value, so going from (1, 2, 1) to (2, 2, 2) leaves y where
    // it is.
    return Tween::To<Vector3>(
        transform, [t] { return t->localScale(); }, [t](Vector3 value) { t->SetLocalScale(value); }, endValue,
        duration);
}

Tween DOScaleX(Transform& transform, float endValue, float duration)
{
    return ScaleAxis(transform, 0, endValue, duration);
}
Tween DOScaleY(Transform& transform, float endValue, float duration)
{
    return ScaleAxis(transform, 1, endValue, duration);
}
Tween DOScaleZ(Transform& transform, float endValue, float duration)
{
    return ScaleAxis(transform, 2, endValue, duration);
}

Tween DORotate(Transform& transform, Vector3 endEulerDegrees, float duration, RotateMode mode)
{
    return Rotate(transform, endEulerDegrees, duration, mode, false);
}

Tween DOLocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration, RotateMode mode)
{
    return Rotate(transform, endEulerDegrees, duration, mode, true);
}

// Like DORotate with Fast, but the end rotation is taken as given, with no conversion from angles.
Tween DORotateQuaternion(Transform& transform, Quaternion endValue, float duration)
{
    Transform* t = &transform;
    return Tween::To<Quaternion>(
        transform, [t] { return t->rotation(); }, [t](Quaternion value) { t->SetRotation(value); }, endValue,
        duration);
}

Tween DOLocalRotateQuaternion(Transform& transform, Quaternion endValue, float duration)
{
    Transform* t = &transform;
    return Tween::To<Quaternion>(
        transform, [t] { return t->localRotation(); }, [t](Quaternion value) { t->SetLocalRotation(value); },
        endValue, duration);
}

Tween DOJump(Transform& transform, Vector3 endValue, float jumpPower, int numJumps, float duration)
{
    return Jump(transform, endValue, jumpPower, numJumps, duration, false);
}

Tween DOLocalJump(Transform& transform, Vector3 endValue, float jumpPower, int numJumps, float duration)
{
    // The last argument makes endValue a local position; the hop count is limited in the same way
    // as for DOJump.
    return Jump(transform, endValue, jumpPower, numJumps, duration, true);
}

}  // namespace engine
