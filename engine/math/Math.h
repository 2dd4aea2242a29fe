#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The engine's math vocabulary on top of GLM.
//
// Conventions (the whole engine and game follow them):
// - Left-handed axes: +X right, +Y up, +Z forward. For a rotation q:
//   forward = q * (0,0,1), right = q * (1,0,0), up = q * (0,1,0).
// - Angles in this header are in degrees unless a name says otherwise.
// - Euler angles apply yaw, then pitch, then roll: Euler(x, y, z) = AngleAxis(y, Y) * AngleAxis(x, X) *
//   AngleAxis(z, Z). glm::quat(vec3) and glm::eulerAngles use another order; do not mix them with these.
// - glm::quat's constructor takes w first: Quaternion(w, x, y, z).
namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
// Linear RGBA, each channel in [0, 1] for ordinary colours.
using Color = glm::vec4;

inline constexpr Vector3 Vector3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3Back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3Left{-1.0f, 0.0f, 0.0f};
inline constexpr Quaternion QuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// ---- Scalars -----------------------------------------------------------------------------------

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Moves current towards target by at most maxDelta, never past it. A negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
// Wraps t into [0, length) (length > 0), also for negative t.
float Repeat(float t, float length);
// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
// True when a and b are equal up to a relative tolerance of 1e-6 (or both tiny).
bool Approximately(float a, float b);
// Rounds to `decimals` digits after the point (clamped to [0, 15]), halves to even: Round(2.5f) = 2,
// Round(0.125f, 2) = 0.12. The value is taken as the float it is: 1.005f is below 1.005, so it
// rounds down.
float Round(float value, int decimals = 0);

// ---- Vectors -----------------------------------------------------------------------------------

float Distance(Vector3 a, Vector3 b);
// v / |v|, or the zero vector when |v| <= 1e-5.
Vector3 Normalize(Vector3 v);
// v shortened to maxLength when it is longer; otherwise v unchanged.
Vector3 ClampMagnitude(Vector3 v, float maxLength);
// Moves current towards target by at most maxDistanceDelta, never past it.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
// v without its component along planeNormal (any length); v itself for a zero normal.
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);

// ---- Rotations ---------------------------------------------------------------------------------

// Rotation by `degrees` about `axis` (any length); identity for a zero axis.
Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation from Euler angles in degrees (see the order above).
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z)
{
    return Euler(Vector3{x, y, z});
}
// The Euler angles of q in degrees, each in [0, 360). At pitch +-90 the roll is reported as 0 and the
// yaw carries the whole turn.
Vector3 EulerAngles(Quaternion q);
// Angle in degrees between two rotations, in [0, 180]; 0 when they are (nearly) the same.
float Angle(Quaternion a, Quaternion b);
// Normalised component lerp along the short way, t not clamped.
Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
// As LerpUnclamped with t clamped to [0, 1].
Quaternion Lerp(Quaternion a, Quaternion b, float t);
// Spherical interpolation along the short arc, t clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
// Turns from towards to by at most maxDegrees, never past it; a negative step turns away.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
// The rotation that maps +Z to forward and keeps +Y as close to up as possible. Identity for a zero
// forward; when forward is parallel to up, the shortest turn from +Z to forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3Up);
// The shortest rotation taking direction from to direction to (identity if either is zero).
Quaternion FromToRotation(Vector3 from, Vector3 to);

inline Vector3 Forward(Quaternion q)
{
    return q * Vector3Forward;
}
inline Vector3 Right(Quaternion q)
{
    return q * Vector3Right;
}
inline Vector3 Up(Quaternion q)
{
    return q * Vector3Up;
}

}  // namespace engine
