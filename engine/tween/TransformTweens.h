#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// How DORotate/DOLocalRotate read their euler angles (degrees).
enum class RotateMode {
    Fast,           // to that absolute rotation along the shortest way (never more than 180 degrees)
    FastBeyond360,  // the euler angles themselves are tweened from the current ones, so 720 is two turns
    WorldAxisAdd,   // added to the current rotation about the world axes; any angle (12 turns + 14)
    LocalAxisAdd,   // added to the current rotation about the object's own axes; any angle
};

// Tweens of a Transform. Each targets the transform (KillTarget(transform) finds them; destroying the
// object stops them quietly), reads its start value when it starts, and takes the default ease.
// Positions in world or local units, angles in degrees, durations in seconds.

Tween DOMove(Transform& transform, Vector3 endValue, float duration);
Tween DOMoveX(Transform& transform, float endValue, float duration);
Tween DOMoveY(Transform& transform, float endValue, float duration);
Tween DOMoveZ(Transform& transform, float endValue, float duration);
Tween DOLocalMove(Transform& transform, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform& transform, float endValue, float duration);
Tween DOLocalMoveY(Transform& transform, float endValue, float duration);
Tween DOLocalMoveZ(Transform& transform, float endValue, float duration);

// Local scale: uniform (every axis to endValue) or per axis; the single-axis ones keep the others.
Tween DOScale(Transform& transform, float endValue, float duration);
Tween DOScale(Transform& transform, Vector3 endValue, float duration);
Tween DOScaleX(Transform& transform, float endValue, float duration);
Tween DOScaleY(Transform& transform, float endValue, float duration);
Tween DOScaleZ(Transform& transform, float endValue, float duration);

// World (DORotate) or local (DOLocalRotate) rotation; see RotateMode. SetRelative on Fast makes the
// end a rotation applied after the start one; on FastBeyond360 it adds to the start angles.
Tween DORotate(Transform& transform, Vector3 endEulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& transform, Quaternion endValue, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, Quaternion endValue, float duration);

// Moves to endValue in numJumps (>= 1) hops, each rising jumpPower above the straight line; the
// ease warps the whole move. World position (DOJump) or local (DOLocalJump).
Tween DOJump(Transform& transform, Vector3 endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform& transform, Vector3 endValue, float jumpPower, int numJumps, float duration);

}  // namespace engine
