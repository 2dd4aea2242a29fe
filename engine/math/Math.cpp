#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

// Below this squared length a vector has no usable direction.
constexpr float kDirectionEpsilonSq = 1e-10f;

float WrapDegrees(double degrees)
{
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    // fmod of a tiny negative value plus 360 rounds to 360 in float; report it as 0.
    const auto result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

// ---- Scalars -----------------------------------------------------------------------------------

float Clamp(float value, float min, float max)
{
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max)
{
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value)
{
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length)
{
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Approximately(float a, float b)
{
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

float Round(float value, int decimals)
{
    // Done in double so the scaling itself adds no rounding for the float inputs we see; the halfway
    // test is explicit so the result does not depend on the current floating-point rounding mode.
    const int digits = std::clamp(decimals, 0, 15);
    const double scale = std::pow(10.0, digits);
    const double scaled = static_cast<double>(value) * scale;
    if (!std::isfinite(scaled)) return value;
    const double floor = std::floor(scaled);
    const double rest = scaled - floor;
    double rounded = floor;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
    return static_cast<float>(rounded / scale);
}

// ---- Vectors -----------------------------------------------------------------------------------

float Distance(Vector3 a, Vector3 b)
{
    return glm::length(a - b);
}

Vector3 Normalize(Vector3 v)
{
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector3Zero;
}

Vector3 ClampMagnitude(Vector3 v, float maxLength)
{
    const float lengthSq = glm::dot(v, v);
    if (lengthSq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(lengthSq));
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
{
    const Vector3 delta = target - current;
    const float distanceSq = glm::dot(delta, delta);
    if (distanceSq == 0.0f || (maxDistanceDelta >= 0.0f && distanceSq <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta * (maxDistanceDelta / std::sqrt(distanceSq));
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal)
{
    const float normalSq = glm::dot(planeNormal, planeNormal);
    if (normalSq < std::numeric_limits<float>::epsilon()) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / normalSq);
}

// ---- Rotations ---------------------------------------------------------------------------------

Quaternion AngleAxis(float degrees, Vector3 axis)
{
    if (glm::dot(axis, axis) < kDirectionEpsilonSq) return QuaternionIdentity;
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quaternion Euler(Vector3 degrees)
{
    return AngleAxis(degrees.y, Vector3Up) * AngleAxis(degrees.x, Vector3Right) *
           AngleAxis(degrees.z, Vector3Forward);
}

Vector3 EulerAngles(Quaternion q)
{
    // Inverse of Euler's Y * X * Z order. Computed in double: near the poles the yaw and roll come
    // from small differences of products.
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double norm = std::sqrt(w * w + x * x + y * y + z * z);
    if (norm == 0.0 || !std::isfinite(norm)) return Vector3Zero;
    const double qw = w / norm, qx = x / norm, qy = y / norm, qz = z / norm;

    const double sinPitch = std::clamp(2.0 * (qw * qx - qy * qz), -1.0, 1.0);
    double pitch = std::asin(sinPitch);
    double yaw = 0.0;
    double roll = 0.0;
    // About 0.06 degrees from a pole, yaw and roll turn about the same axis: keep the turn in yaw,
    // read from where the right axis points, and report no roll.
    if (std::fabs(sinPitch) > 0.9999995) {
        pitch = std::copysign(std::numbers::pi / 2.0, sinPitch);
        yaw = std::atan2(2.0 * (qw * qy - qx * qz), 1.0 - 2.0 * (qy * qy + qz * qz));
    } else {
        yaw = std::atan2(2.0 * (qw * qy + qx * qz), 1.0 - 2.0 * (qx * qx + qy * qy));
        roll = std::atan2(2.0 * (qw * qz + qx * qy), 1.0 - 2.0 * (qx * qx + qz * qz));
    }
    const double toDegrees = 180.0 / std::numbers::pi;
    return {WrapDegrees(pitch * toDegrees), WrapDegrees(yaw * toDegrees), WrapDegrees(roll * toDegrees)};
}

float Angle(Quaternion a, Quaternion b)
{
    const float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    if (dot > 1.0f - 1e-6f) return 0.0f;
    return glm::degrees(2.0f * std::acos(dot));
}

Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t)
{
    // q and -q are the same rotation; flipping b to a's side keeps the blend on the short way.
    if (glm::dot(a, b) < 0.0f) b = -b;
    const Quaternion blend = a * (1.0f - t) + b * t;
    const float lengthSq = glm::dot(blend, blend);
    if (lengthSq < kDirectionEpsilonSq) return QuaternionIdentity;
    return blend * (1.0f / std::sqrt(lengthSq));
}

Quaternion Lerp(Quaternion a, Quaternion b, float t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t)
{
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t)
{
    return glm::normalize(glm::slerp(a, b, t));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion LookRotation(Vector3 forward, Vector3 up)
{
    if (glm::dot(forward, forward) < kDirectionEpsilonSq) return QuaternionIdentity;
    const Vector3 direction = glm::normalize(forward);
    const Vector3 right = glm::cross(up, direction);
    // glm::quatLookAtLH builds a degenerate matrix when up is parallel to forward.
    if (glm::dot(right, right) < kDirectionEpsilonSq) return FromToRotation(Vector3Forward, direction);
    return glm::normalize(glm::quatLookAtLH(direction, up));
}

Quaternion FromToRotation(Vector3 from, Vector3 to)
{
    if (glm::dot(from, from) < kDirectionEpsilonSq || glm::dot(to, to) < kDirectionEpsilonSq)
        return QuaternionIdentity;
    const Vector3 a = glm::normalize(from);
    const Vector3 b = glm::normalize(to);
    const float cosine = glm::dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite directions: any axis perpendicular to a gives a half turn.
        Vector3 axis = glm::cross(Vector3Right, a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vector3Up, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const Vector3 axis = glm::cross(a, b);
    const Quaternion q{1.0f + cosine, axis.x, axis.y, axis.z};
    return glm::normalize(q);
}

}  // namespace engine
