/*
 * Tracks the created cameras, keeps Camera::main pointing at a usable one, and converts between
 * world, view and screen space. The lifecycle hooks and the tag setter fill main when it is empty
 * and pass it on through HandOnMain when its holder leaves. The setters refuse values that would
 * break the projection, so the matrices and conversions use the stored ones without checking
 * again. ViewHalfSizeAt holds the difference between the two projections for the point conversions
 * and the orthographic matrix.
 */
#include "platform/camera/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace platform {

namespace {

// The smallest depth magnitude WorldToScreenPoint scales by in perspective, so that it never
// divides by a zero view size.
constexpr float kTinyDepth = 1e-6f;

// Every created camera, in creation order, for handing main on. A function
// static so that it exists before any camera does.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::~Camera() {
    // A camera destroyed before it was created never heard OnDestroyed.
    Unregister();
    // Tested apart from registration, because the game may assign main to a camera that was never
    // registered.
    if (main == this) HandOnMain(this);
}

// --- tag and main ---

void Camera::SetTaggedMain(bool tagged) {
    _taggedMain = tagged;
    if (tagged) {
        // A camera not yet registered is left out here; OnActivated reads the tag again.
        if (main == nullptr && _registered && IsActive()) main = this;
    } else if (main == this) {
        HandOnMain(this);
    }
}

// Walks the registry in creation order, so among several active tagged cameras the oldest takes
// over. Clearing main first leaves it null when none qualifies.
void Camera::HandOnMain(const Camera* leaving) {
    main = nullptr;
    for (Camera* camera : Registry()) {
        if (camera != leaving && camera->_taggedMain && camera->IsActive()) {
            main = camera;
            return;
        }
    }
}

void Camera::OnCreated() {
    Registry().push_back(this);
    _registered = true;
}

void Camera::OnActivated() {
    if (_taggedMain && main == nullptr) main = this;
}

void Camera::OnDeactivated() {
    if (main == this) HandOnMain(this);
}

void Camera::OnDestroyed() {
    Unregister();
    if (main == this) HandOnMain(this);
}

void Camera::Unregister() {
    // OnDestroyed and the destructor both come here; the flag turns the second call into a no-op.
    if (!_registered) return;
    _registered = false;
    auto& cameras = Registry();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// --- lens and surface ---

void Camera::SetOrthographicSize(float halfHeight) {
    // The negated comparison also catches NaN, which fails every ordering test; infinity passes it
    // and needs the finite check.
    if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight)) {
        Log::Warning("Camera \"{}\": orthographic size {} refused", gameObject().name(),
                     halfHeight);
        return;
    }
    _orthographicSize = halfHeight;
}

void Camera::SetFieldOfView(float degrees) {
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        Log::Warning("Camera \"{}\": field of view {} refused", gameObject().name(), degrees);
        return;
    }
    _fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // A finite far plane beyond the near one means near is finite too, so only far is tested.
    if (!(nearClip > 0.0f && farClip > nearClip) || !std::isfinite(farClip)) {
        Log::Warning("Camera \"{}\": clip planes {} .. {} refused", gameObject().name(), nearClip,
                     farClip);
        return;
    }
    _nearClip = nearClip;
    _farClip = farClip;
}

void Camera::SetPixelSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Camera \"{}\": pixel size {} x {} refused", gameObject().name(), width,
                     height);
        return;
    }
    _pixelWidth = width;
    _pixelHeight = height;
}

float Camera::aspect() const {
    return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight);
}

// --- matrices ---

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The conjugate of a unit quaternion is its inverse. The translation applies first, moving the
    // camera to the origin before the world is turned around it.
    const Mat4 worldToLocalRotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
    return worldToLocalRotation * glm::translate(Mat4{1.0f}, -t.Position());
}

Mat4 Camera::ProjectionMatrix() const {
    if (_projection == CameraProjection::Perspective) {
        return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspect(), _nearClip, _farClip);
    }
    // The depth passed here has no effect, since this branch is orthographic.
    const Vec2 half = ViewHalfSizeAt(_nearClip);
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, _nearClip, _farClip);
}

// --- conversions ---

Vec2 Camera::ViewHalfSizeAt(float depth) const {
    // At 60 degrees and depth 10, half the height is 10 * tan(30°), about 5.77. An orthographic
    // size of 5 on 1080 x 1920 gives a half width of 5 * 0.5625 = 2.8125. A negative perspective
    // depth gives negative half sizes.
    const float halfHeight = _projection == CameraProjection::Perspective
                                 ? depth * std::tan(glm::radians(_fieldOfView) * 0.5f)
                                 : _orthographicSize;
    return Vec2{halfHeight * aspect(), halfHeight};
}

Ray Camera::ScreenPointToRay(Vec2 screenPixels) const {
    const Transform& t = transform();
    const Quat rotation = t.Rotation();
    // -1..1 across the view, y up.
    const Vec2 ndc{screenPixels.x / static_cast<float>(_pixelWidth) * 2.0f - 1.0f,
                   1.0f - screenPixels.y / static_cast<float>(_pixelHeight) * 2.0f};
    const Vec2 half = ViewHalfSizeAt(_nearClip);
    const Vec3 onNearPlane{ndc.x * half.x, ndc.y * half.y, _nearClip};
    Ray ray;
    ray.origin = t.Position() + rotation * onNearPlane;
    // In view space the camera sits at the origin, so the near-plane point is itself the
    // perspective direction once normalised.
    ray.direction = _projection == CameraProjection::Perspective
                        ? rotation * glm::normalize(onNearPlane)
                        : rotation * kForward;
    return ray;
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Transform& t = transform();
    const Vec3 view = glm::conjugate(t.Rotation()) * (worldPoint - t.Position());
    float depthForScale = view.z;
    // Only the scaling depth is clamped, keeping its sign; the returned z stays the true depth.
    if (_projection == CameraProjection::Perspective && std::abs(depthForScale) < kTinyDepth) {
        depthForScale = depthForScale < 0.0f ? -kTinyDepth : kTinyDepth;
    }
    const Vec2 half = ViewHalfSizeAt(depthForScale);
    const Vec2 ndc{view.x / half.x, view.y / half.y};
    // With orthographic size 5 and height 1920, a point 2.5 above the axis has ndc.y 0.5 and lands
    // at pixel row 480.
    return Vec3{(ndc.x + 1.0f) * 0.5f * static_cast<float>(_pixelWidth),
                (1.0f - ndc.y) * 0.5f * static_cast<float>(_pixelHeight), view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const {
    const Vec2 viewport{screenPoint.x / static_cast<float>(_pixelWidth),
                        screenPoint.y / static_cast<float>(_pixelHeight)};
    const Transform& t = transform();
    // In perspective, depth 0 makes the half size zero, so every screen point maps to the camera's
    // position.
    const Vec2 half = ViewHalfSizeAt(screenPoint.z);
    const Vec3 view{(viewport.x * 2.0f - 1.0f) * half.x, (1.0f - viewport.y * 2.0f) * half.y,
                    screenPoint.z};
    return t.Position() + t.Rotation() * view;
}

Vec3 Camera::PositionToShow(Vec3 worldPoint, Vec2 viewportPoint, float depth) const {
    const Vec2 half = ViewHalfSizeAt(depth);
    const Vec3 view{(viewportPoint.x * 2.0f - 1.0f) * half.x,
                    (1.0f - viewportPoint.y * 2.0f) * half.y, depth};
    // Solves position + rotation * view = worldPoint for the position. With size 5 and viewport
    // (0.5, 0.25), view.y is 2.5, so the camera stands 2.5 below the point along its own up.
    return worldPoint - transform().Rotation() * view;
}

}  // namespace platform
