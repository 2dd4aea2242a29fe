/*
 * Turns a camera's settings and its object's pose into view and projection matrices, and uses them
 * to convert points between world, viewport and pixels. The matrices are rebuilt on every call, so
 * a changed pose or lens counts at once. Going to the screen applies view, then projection; coming
 * back inverts that product to get a ray. Enabling and disabling register the camera with the
 * render system, whose list main() searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"

namespace engine {

Camera* Camera::main()
{
    World* world = World::Current();
    if (!world) return nullptr;
    auto* system = world->FindSubsystem<RenderSystem>();
    if (!system) return nullptr;
    for (Camera* camera : system->cameras()) {
        if (camera->CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

void Camera::SetFieldOfView(float degrees)
{
    fieldOfView_ = Clamp(degrees, 1.f, 179.f);
}

void Camera::SetNearClipPlane(float metres)
{
    // Near stays above zero because perspective depth breaks down there. Far is pushed out when
    // near passes it: near 5 with far 3 gives far 5.001.
    near_ = std::max(metres, 1e-4f);
    far_ = std::max(far_, near_ + 1e-3f);
}

void Camera::SetFarClipPlane(float metres)
{
    // Far yields to near, which doesn't move: asking for 0.1 with near at 0.3 gives 0.301.
    far_ = std::max(metres, near_ + 1e-3f);
}

int Camera::pixelWidth() const
{
    auto* system = gameObject().world().FindSubsystem<RenderSystem>();
    return system ? system->backend().width() : Screen::width();
}

int Camera::pixelHeight() const
{
    auto* system = gameObject().world().FindSubsystem<RenderSystem>();
    return system ? system->backend().height() : Screen::height();
}

float Camera::aspect() const
{
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(pixelHeight(), 1));
}

Matrix4 Camera::worldToCameraMatrix() const
{
    // Rigid pose only: a scaled camera object must not squash the picture.
    const Matrix4 pose =
        glm::translate(Matrix4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
    // Our cameras look along +Z; GL's look along -Z.
    return glm::scale(Matrix4(1.f), Vector3(1.f, 1.f, -1.f)) * glm::inverse(pose);
}

Matrix4 Camera::projectionMatrix() const
{
    return ProjectionMatrix(aspect());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const
{
    if (orthographic_) {
        // Half the height, so size 5 at aspect 2 spans -10..10 across and -5..5 up.
        const float h = orthographicSize_;
        return glm::ortho(-h * aspect, h * aspect, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.f);
    const Vector4 clip = projectionMatrix() * eye;
    // In perspective w is the distance ahead of the camera, so a point in the camera's own plane
    // can't be divided through and reports the view centre.
    if (std::abs(clip.w) < 1e-12f) return Vector3(0.5f, 0.5f, -eye.z);
    const Vector3 ndc = Vector3(clip) / clip.w;
    return Vector3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Vector3 v = WorldToViewportPoint(world);
    return Vector3(v.x * pixelWidth(), v.y * pixelHeight(), v.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    const Ray ray = ScreenPointToRay(Vector2(screen));
    // z is the distance along the view axis, not along the ray.
    const Vector3 forward = transform().forward();
    const float along = glm::dot(ray.direction, forward);
    if (orthographic_) return ray.origin + forward * screen.z;
    // With along at 0.5, a depth of 10 m takes 20 m along the ray.
    return ray.origin + ray.direction * (along > 1e-6f ? screen.z / along : screen.z);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const
{
    // Pixels map to clip range -1..1: x 200 of 800 gives -0.5.
    const float x = screen.x / std::max(pixelWidth(), 1) * 2.f - 1.f;
    const float y = screen.y / std::max(pixelHeight(), 1) * 2.f - 1.f;
    const Matrix4 inverse = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    Vector4 nearPoint = inverse * Vector4(x, y, -1.f, 1.f);
    Vector4 farPoint = inverse * Vector4(x, y, 1.f, 1.f);
    // The inverse of a perspective projection leaves w other than 1, so both points are divided
    // before they are subtracted.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.origin = Vector3(nearPoint);
    ray.direction = glm::normalize(Vector3(farPoint - nearPoint));
    if (!orthographic_) ray.origin = transform().position();
    return ray;
}

void Camera::OnEnable()
{
    gameObject().world().Subsystem<RenderSystem>().Register(*this);
}

void Camera::OnDisable()
{
    if (auto* system = gameObject().world().FindSubsystem<RenderSystem>()) system->Unregister(*this);
}

}  // namespace engine
