// The render registry: what the renderer draws, found without a search of
// the object tree, and no bigger than what is alive after a long run.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/render_state/render_registry.h"
#include "platform/render_state/sprite_renderer.h"
#include "platform/render_state/trail_renderer.h"
#include "platform/time/headless_driver.h"
#include "platform/time/time.h"

namespace {

using namespace platform;

// Fetches the registry's current mesh list in the registry's own order. The pointers are borrowed
// from the scene, so use them before the next Destroy.
std::vector<MeshRenderer*> Meshes(Scene& scene) {
    std::vector<MeshRenderer*> out;
    scene.Service<RenderRegistry>().MeshRenderers(out);
    return out;
}

TEST(RenderRegistryTest, RenderersJoinWhenCreatedInCreationOrderActiveOrNot) {
    Scene scene;
    GameObject& hidden = scene.CreateObject("Hidden");
    // Switched off before the renderer is added, so the renderer joins the registry without having
    // been active at all.
    hidden.SetActive(false);
    auto& first = hidden.AddComponent<MeshRenderer>("cart", Material());
    auto& circle = scene.CreateObject("Circle").AddComponent<SpriteRenderer>();
    auto& second = scene.CreateObject("Horse").AddComponent<MeshRenderer>("horse", Material());
    auto& trail = scene.CreateObject("Bolt").AddComponent<TrailRenderer>();

    // The sprite and trail renderers created around these two must not show up here: each kind has
    // its own list, and the meshes keep their creation order.
    EXPECT_EQ(Meshes(scene), (std::vector<MeshRenderer*>{&first, &second}));
    // Seeded with a null entry so that a query which appended instead of clearing would give two
    // elements and fail.
    std::vector<SpriteRenderer*> sprites{nullptr};
    std::vector<TrailRenderer*> trails{nullptr};
    scene.Service<RenderRegistry>().SpriteRenderers(sprites);
    scene.Service<RenderRegistry>().TrailRenderers(trails);
    EXPECT_EQ(sprites, std::vector<SpriteRenderer*>{&circle}) << "the list is cleared first";
    EXPECT_EQ(trails, std::vector<TrailRenderer*>{&trail});
}

TEST(RenderRegistryTest, ATemplateBuildJoinsOnceItsTreeIsMade) {
    // The renderer sits on a child that the build function creates, not on the root, so the
    // registry has to pick up components from anywhere in the new tree.
    const ObjectTemplate monster("Monster", [](GameObject& root) {
        GameObject& model = root.scene().CreateObject("Model", &root);
        model.AddComponent<MeshRenderer>("monster_Simple", Material());
    });
    Scene scene;
    GameObject& a = scene.Instantiate(monster);
    GameObject& b = scene.Instantiate(monster);
    const std::vector<MeshRenderer*> meshes = Meshes(scene);
    ASSERT_EQ(meshes.size(), 2u);
    // Matching against each instance's own child shows both that the meshes belong to different
    // trees and that they come in the order of the Instantiate calls.
    EXPECT_EQ(&meshes[0]->gameObject(), a.FindChild("Model"));
    EXPECT_EQ(&meshes[1]->gameObject(), b.FindChild("Model"));
}

TEST(RenderRegistryTest, DestroyedRenderersLeaveAtOnceAndAreSweptAsTheListGrows) {
    Scene scene;
    auto& keeper = scene.CreateObject("Hero").AddComponent<MeshRenderer>("zuva", Material());
    // Spawned and killed, as monsters are through a long run.
    for (int i = 0; i < 1000; ++i) {
        GameObject& monster = scene.CreateObject("Monster");
        monster.AddComponent<MeshRenderer>("monster_Simple", Material());
        scene.Destroy(monster);
        // Checked on every pass, so a destroyed renderer that lingered in the result even until
        // the next spawn would be caught.
        ASSERT_EQ(Meshes(scene), std::vector<MeshRenderer*>{&keeper});
    }
    // Counts the entries the registry holds internally, which may include dead ones not yet swept.
    // After 1000 spawns and kills a registry that never swept would hold about 1001; the bound
    // allows some slack for sweeping in batches.
    EXPECT_LE(scene.Service<RenderRegistry>().HeldMeshRenderers(), 32u);

    auto& destroyedComponent = scene.CreateObject("Coin").AddComponent<MeshRenderer>();
    // Destroys the component alone and leaves its object alive, a different path from the loop
    // above, which destroys whole objects.
    scene.Destroy(destroyedComponent);
    EXPECT_EQ(Meshes(scene), std::vector<MeshRenderer*>{&keeper});
}

TEST(RenderRegistryTest, AMeshRendererRemembersWhenItWasLastShown) {
    Ref<MeshRenderer> effect;
    Engine engine([&effect](Scene& scene) {
        GameObject& object = scene.CreateObject("Effect");
        effect = object.AddComponent<MeshRenderer>("fx_bolt_hit", Material());
        // Hidden from the start, so the SetActive(true) below is the first time the mesh is shown.
        object.SetActive(false);
    });
    HeadlessDriver driver(engine);
    driver.StepFrames(30);
    effect->gameObject().SetActive(true);
    const double shown = Time::time();
    // Guards the next check: with the clock still at zero, a shownAt that was never written could
    // match by chance.
    EXPECT_GT(shown, 0.0);
    EXPECT_DOUBLE_EQ(effect->shownAt(), shown);
    driver.StepFrames(30);
    EXPECT_DOUBLE_EQ(effect->shownAt(), shown) << "staying shown keeps the time";
    effect->gameObject().SetActive(false);
    // Time has to pass between the two showings, or the final check could not tell a fresh stamp
    // from the old one.
    driver.StepFrames(1);
    effect->gameObject().SetActive(true);
    EXPECT_DOUBLE_EQ(effect->shownAt(), Time::time()) << "shown again from the pool";
}

}  // namespace
