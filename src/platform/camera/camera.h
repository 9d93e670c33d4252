#pragma once
// Camera: the lens through which the scene is seen. It looks along its
// object's forward (+z) with its object's up (+y); the object's scale is
// ignored. Orthographic is what the game uses; perspective is there for
// tools and tests.
//
// Spaces:
//   screen  pixels of the surface, origin at the top-left, y down (as UI
//           space), so (0, 0) is the top-left corner and (width, height)
//           the bottom-right one.
//   view    the camera's own frame: x right, y up, z forward (depth).
//   clip    ProjectionMatrix() * ViewMatrix() * world; after the divide by w,
//           x and y run -1..1 left to right and bottom to top, and depth runs
//           -1 at the near plane to +1 at the far plane (OpenGL's range).
//
// Camera::main is the camera the game looks through: the camera tagged main
// that became active first, or whatever camera the game assigns. It goes back
// to the next active tagged camera (or nullptr) the moment the main camera is
// deactivated or destroyed, so it never names a dead camera. It is one global
// for the process, like the `instance` fields; read it within one call and
// hold Ref<Camera> across frames.
//
// Setters refuse values that would break the projection (a warning is logged
// and the old value stays).

#include "platform/camera/ray.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

enum class CameraProjection { Orthographic, Perspective };

class Camera final : public Component {
public:
    static constexpr int kDefaultPixelWidth = 1080;
    static constexpr int kDefaultPixelHeight = 1920;

    // See above: kept up to date by the cameras; the game may also assign it.
    static inline Camera* main = nullptr;

    ~Camera() override;

    // --- tag ---
    bool taggedMain() const { return _taggedMain; }
    // A tagged camera becomes main when it is active and there is none;
    // untagging the main camera hands main on.
    void SetTaggedMain(bool tagged);

    // --- lens ---
    CameraProjection projection() const { return _projection; }
    void SetProjection(CameraProjection projection) { _projection = projection; }
    // Half the view height in world units; must be > 0.
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight);
    // Vertical field of view in degrees, in (0, 180).
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Distances along forward; must satisfy 0 < near < far.
    float nearClip() const { return _nearClip; }
    float farClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip);

    // --- surface ---
    // The size in pixels of what the camera draws into; both must be > 0.
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    void SetPixelSize(int width, int height);
    // Width over height.
    float aspect() const;

    // --- matrices ---
    // World to view space (see above); rigid, scale ignored.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // --- conversions ---
    // Half the width and height of the view, in world units, at a depth along
    // forward (the same at every depth when orthographic).
    Vec2 ViewHalfSizeAt(float depth) const;
    // The ray from the near plane through a screen point: orthographic rays
    // all run along forward; perspective rays fan out from the camera. Points
    // off the screen extrapolate.
    Ray ScreenPointToRay(Vec2 screenPixels) const;
    // x, y: the screen point in pixels; z: the depth along forward in world
    // units. A perspective point at or behind the camera (z <= 0) has no
    // meaningful x, y; check z.
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    // The inverse: the world point at screen (x, y) and depth z.
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;
    // Where this camera, keeping its rotation, must stand so that worldPoint
    // is seen at viewportPoint (0..1 across the screen from the top-left, so
    // (0.5, 0.5) is the middle) at the given depth along forward.
    Vec3 PositionToShow(Vec3 worldPoint, Vec2 viewportPoint, float depth) const;

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    // Main passes from `leaving` to the first other active tagged camera.
    static void HandOnMain(const Camera* leaving);
    void Unregister();

    CameraProjection _projection = CameraProjection::Orthographic;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    int _pixelWidth = kDefaultPixelWidth;
    int _pixelHeight = kDefaultPixelHeight;
    bool _taggedMain = false;
    bool _registered = false;
};

}  // namespace platform
