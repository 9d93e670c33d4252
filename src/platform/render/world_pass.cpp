#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/render/renderer_impl.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/render_state/render_registry.h"
#include "platform/render_state/sprite_renderer.h"
#include "platform/render_state/trail_renderer.h"
#include "platform/time/time.h"

namespace platform {
namespace {

// Shadows stay off things wider than this (the ruins tile under everything).
constexpr float kMaxShadowRadius = 3.0f;
constexpr float kShadowDarkness = 0.38f;
// Over this height a shadow has faded to its faintest.
constexpr float kShadowFadeHeight = 4.0f;
// A round part wider on the screen than this many pixels gets the fine
// mesh; below it the coarse one's facets are too small to see.
constexpr float kFineFromPixels = 40.0f;

// How wide the part's round side is on the screen: the widest of its axes
// (the unit meshes are one across), leaving out a cylinder's or cone's
// length, which is straight whatever the tessellation.
MeshDetail DetailFor(PrimitiveKind kind, const Mat4& toWorld, const WorldView& world, float clipW) {
    if (kind == PrimitiveKind::Box) return MeshDetail::Coarse;
    const auto squared = [&](int axis) {
        const Vec3 across{toWorld[axis]};
        return glm::dot(across, across);
    };
    float widest = std::max(squared(0), squared(2));
    if (kind == PrimitiveKind::Sphere) widest = std::max(widest, squared(1));
    const float pixels = std::sqrt(widest) * world.pixelsPerUnitAtW1 / std::max(clipW, 1e-4f);
    return pixels > kFineFromPixels ? MeshDetail::Fine : MeshDetail::Coarse;
}

// The Animator that poses a mesh: on its object or the nearest ancestor.
const Animator* PosingAnimator(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (const Animator* animator = t->gameObject().GetComponent<Animator>()) return animator;
    }
    return nullptr;
}

// Seconds into a state's clip at a normalized time that counts up across loops.
float StateSeconds(const AnimatorStateData& state, double normalized) {
    const double n = state.loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0);
    return static_cast<float>(n * static_cast<double>(state.length));
}

// `effect` tells a model that plays its own clip: effects cast no shadow.
PoseRequest RequestFor(const Model& model, const MeshRenderer& mesh, bool& effect) {
    PoseRequest request;
    effect = false;
    if (const Animator* animator = PosingAnimator(mesh.gameObject())) {
        request.clip = model.ClipIndex(animator->CurrentClip());
        request.time = animator->ClipTime();
        const AnimatorBlend& blend = animator->blend();
        const auto& states = animator->controller().states;
        if (animator->IsBlending() && blend.fromState >= 0 &&
            static_cast<std::size_t>(blend.fromState) < states.size()) {
            const AnimatorStateData& from = states[static_cast<std::size_t>(blend.fromState)];
            request.fromClip = model.ClipIndex(from.clip);
            request.fromTime = StateSeconds(from, blend.fromNormalizedTime);
            request.weight = std::clamp(blend.elapsed / blend.duration, 0.0f, 1.0f);
        }
        return request;
    }
    // Effects play their own clip from the moment they are shown.
    const int own = model.ClipIndex("auto");
    if (own != PoseRequest::kNoClip) {
        const float length = model.ClipLength(own);
        float t = static_cast<float>(Time::time() - mesh.shownAt());
        if (model.ClipLoops(own) && length > 0.0f) {
            t = std::fmod(std::max(t, 0.0f), length);
        } else {
            t = std::clamp(t, 0.0f, length);
        }
        request.clip = own;
        request.time = t;
        effect = true;
    }
    return request;
}

Color4 EmissionOf(const Material& material) {
    for (const MaterialColor& color : material.colors()) {
        if (color.name == "_EmissionColor") return color.value;
    }
    return kColorClear;
}

Vec4 ToClip(const WorldView& world, Vec3 point) { return world.viewProjection * Vec4{point, 1.0f}; }

}  // namespace

Vec2 Renderer::Impl::RestFootprint(const Model& model) {
    for (const auto& [known, extent] : footprints) {
        if (known == &model) return extent;
    }
    // Once per model: a shadow keeps the size of the model at rest, so a
    // falling monster's flung limbs do not spread it.
    Vec2 extent{0.0f};
    restPose.clear();
    model.Pose(PoseRequest{}, restPose);
    for (const PosedPart& part : restPose) {
        // The part's reach on the ground plane, in model space.
        const Mat4& m = part.transform;
        const float halfX = 0.5f * (std::abs(m[0].x) + std::abs(m[1].x) + std::abs(m[2].x));
        const float halfZ = 0.5f * (std::abs(m[0].z) + std::abs(m[1].z) + std::abs(m[2].z));
        extent = glm::max(extent, Vec2{std::abs(m[3].x) + halfX, std::abs(m[3].z) + halfZ});
    }
    footprints.emplace_back(&model, extent);
    return extent;
}

void Renderer::Impl::GatherMeshes(Scene& scene, const WorldView& world) {
    meshes.Clear();
    scene.Service<RenderRegistry>().MeshRenderers(meshRenderers);
    for (MeshRenderer* mesh : meshRenderers) {
        if (!mesh->IsActive()) continue;
        const Model* model = models != nullptr ? models->Find(mesh->mesh) : nullptr;
        if (model == nullptr) {
            if (warnedMeshes.find(mesh->mesh) == warnedMeshes.end()) {
                warnedMeshes.emplace(mesh->mesh);
                Log::Warning("Renderer: no model \"{}\" (on \"{}\"); it is not drawn", mesh->mesh,
                             mesh->gameObject().name());
            }
            continue;
        }
        posed.clear();
        bool effect = false;
        model->Pose(RequestFor(*model, *mesh, effect), posed);
        if (posed.empty()) continue;

        const Transform& transform = mesh->transform();
        const Mat4 toWorld = transform.LocalToWorld();
        const Material& material = mesh->material();
        const Vec4 emission{Vec3{EmissionOf(material)}, 0.0f};
        float glowSum = 0.0f;
        int seen = 0;
        for (const PosedPart& part : posed) {
            render::MeshInstance instance;
            instance.model = toWorld * part.transform;
            instance.color = part.color * material.baseColor;
            instance.emissionGlow = emission + Vec4{0.0f, 0.0f, 0.0f, part.glow};
            glowSum += part.glow;
            // The unit meshes fit in a box of one, so half the diagonal of
            // the part's placed box holds it all.
            const Mat4& m = instance.model;
            const float reach = 0.5f * std::sqrt(glm::dot(Vec3{m[0]}, Vec3{m[0]}) +
                                                 glm::dot(Vec3{m[1]}, Vec3{m[1]}) +
                                                 glm::dot(Vec3{m[2]}, Vec3{m[2]}));
            if (!world.SeesSphere(Vec3{m[3]}, reach)) continue;
            ++seen;
            const Vec4 clip = world.viewProjection * instance.model[3];
            const float distance = (world.view * instance.model[3]).z;
            meshes.Add(part.kind, DetailFor(part.kind, instance.model, world, clip.w), instance,
                       distance);
        }

        // Effects, glowing things (bolts) and wide ones (the floor) cast none;
        // nor does what is out of sight (its shadow may not be, but it is
        // at most a few metres off the edge).
        if (seen == 0 || effect || glowSum > 0.5f * static_cast<float>(posed.size())) continue;
        const Vec2 extent = RestFootprint(*model);
        const Vec3 scale = transform.LossyScale();
        const float radius =
            std::max(extent.x * std::abs(scale.x), extent.y * std::abs(scale.z)) * 0.9f;
        if (radius <= 0.0f || radius > kMaxShadowRadius) continue;
        const Vec3 at = transform.Position();
        const float fade = std::clamp(1.0f - std::max(at.y, 0.0f) / kShadowFadeHeight, 0.25f, 1.0f);
        meshes.AddShadow(render::ShadowInstance{Vec4{at.x, at.z, radius, kShadowDarkness * fade}});
    }
}

void Renderer::Impl::GatherGroundSprites(Scene& scene, const WorldView& world) {
    const std::size_t first = quads.size();
    scene.Service<RenderRegistry>().SpriteRenderers(spriteRenderers);
    std::erase_if(spriteRenderers, [](const SpriteRenderer* s) { return !s->IsActive(); });
    // Insertion sort: stable by sortOrder without a buffer; there are few.
    for (std::size_t i = 1; i < spriteRenderers.size(); ++i) {
        SpriteRenderer* moving = spriteRenderers[i];
        std::size_t at = i;
        for (; at > 0 && spriteRenderers[at - 1]->sortOrder > moving->sortOrder; --at)
            spriteRenderers[at] = spriteRenderers[at - 1];
        spriteRenderers[at] = moving;
    }
    for (const SpriteRenderer* sprite : spriteRenderers) {
        // Unlike a UI image, a ground sprite without a sprite shows nothing.
        if (sprite->sprite.empty()) continue;
        render::SpriteRegion region;
        if (!sprites.Find(sprite->sprite, sprite->gameObject().name(), region)) continue;
        const float a = std::clamp(sprite->color.a, 0.0f, 1.0f);
        if (a <= 0.0f) continue;
        const Mat4 toWorld = sprite->transform().LocalToWorld();
        const Vec2 half = sprite->size * 0.5f;
        // Top-left, top-right, bottom-right, bottom-left as the sprite is seen
        // from its front (local +y up).
        const Vec2 corners[4] = {
            {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
        Vec4 clip[4];
        for (int i = 0; i < 4; ++i) {
            const Vec3 p{toWorld * Vec4{corners[i], 0.0f, 1.0f}};
            clip[i] = ToClip(world, p);
        }
        Vec2 uvMin = region.uvMin, uvMax = region.uvMax;
        if (sprite->flipX) std::swap(uvMin.x, uvMax.x);
        if (sprite->flipY) std::swap(uvMin.y, uvMax.y);
        quads.Add(clip, uvMin, uvMax, Vec2{0.0f}, Vec2{1.0f}, Vec4{Vec3{sprite->color} * a, a},
                  render::QuadStyle{});
    }
    groundSprites = render::QuadRange{first, quads.size() - first};
}

void Renderer::Impl::GatherTrails(Scene& scene, const WorldView& world) {
    const std::size_t first = quads.size();
    scene.Service<RenderRegistry>().TrailRenderers(trailRenderers);
    const double now = Time::time();
    for (const TrailRenderer* trail : trailRenderers) {
        if (!trail->IsActive() || trail->PointCount() == 0 || trail->time() <= 0.0f) continue;
        const float lifetime = trail->time();
        const Color4 color = trail->color;
        // From the object back through the points, newest to oldest.
        Vec3 previous = trail->transform().Position();
        float previousFade = 1.0f;
        for (std::size_t i = trail->PointCount(); i-- > 0;) {
            const TrailPoint& point = trail->Point(i);
            const float age = static_cast<float>(now - point.time);
            const float fade = std::clamp(1.0f - age / lifetime, 0.0f, 1.0f);
            const Vec3 along = point.position - previous;
            const Vec3 sideways = glm::cross(along, world.forward);
            const float length = glm::length(sideways);
            if (length > 1e-5f) {
                const Vec3 side = sideways / length * (trail->width * 0.5f);
                // Thinner as it fades; half the alpha is left out, so the
                // streak adds light where it crosses.
                const Vec3 headSide = side * (0.4f + 0.6f * previousFade);
                const Vec3 tailSide = side * (0.4f + 0.6f * fade);
                const Vec4 clip[4] = {ToClip(world, previous - headSide),
                                      ToClip(world, previous + headSide),
                                      ToClip(world, point.position + tailSide),
                                      ToClip(world, point.position - tailSide)};
                const float headA = std::clamp(color.a * previousFade, 0.0f, 1.0f);
                const float tailA = std::clamp(color.a * fade, 0.0f, 1.0f);
                const Vec4 head{Vec3{color} * headA, headA * 0.5f};
                const Vec4 tail{Vec3{color} * tailA, tailA * 0.5f};
                const Vec4 colors[4] = {head, head, tail, tail};
                quads.AddGradient(clip, colors, sprites.whiteUv());
            }
            previous = point.position;
            previousFade = fade;
        }
    }
    trails = render::QuadRange{first, quads.size() - first};
}

}  // namespace platform
