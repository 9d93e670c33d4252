// Frame cost for later tuning, not a check: run by hand under Xvfb with
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/asan/tests/test_render
//     --gtest_also_run_disabled_tests --gtest_filter='*Bench*'
// It prints the draw calls and the mean frame time of an empty frame and of
// 100 twenty-part monsters with a health bar each, at 540 × 960.

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/temp_folder.h"
#include "platform/core/game_object.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/ui/ui_text.h"
#include "render/render_scene.h"

namespace render_test {
namespace {

using namespace platform;

// Twenty joints in a chain, a part of each kind in turn.
std::string TwentyPartMonster() {
    const char* shapes[] = {"box", "sphere", "cylinder", "capsule", "cone"};
    std::string joints;
    for (int i = 0; i < 20; ++i) {
        if (i > 0) joints += ",";
        joints += R"({ "name": "j)" + std::to_string(i) + "\"";
        // The first joint names no parent and is the root; each later one hangs from the joint
        // before it, so j1 names j0.
        if (i > 0) joints += R"(, "parent": "j)" + std::to_string(i - 1) + "\"";
        joints += R"(, "offset": [0, 0.08, 0], "parts": [ { "shape": ")" +
                  std::string(shapes[i % 4]) +
                  R"(", "size": [0.3, 0.3, 0.3], "color": "#6cbf4a" } ] })";
    }
    return R"({ "joints": [ )" + joints + " ] }";
}

// Returns the mean wall time per frame in milliseconds. The untimed first draw and glFinish keep
// first-use costs and queued work out of the measurement; frames must be above zero.
double MeanFrameMs(RenderScene& view, int frames) {
    view.Draw();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    // The size is written out here, so it has to match the one the scene is built with.
    for (int i = 0; i < frames; ++i) view.renderer.Draw(view.scene, 540, 960);
    // GL calls may return before the GPU is done; waiting here counts the drawing itself, not just
    // its submission.
    glFinish();
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

class RenderBench : public RenderTest {};

// Prints its figures and asserts nothing, so a slow frame cannot fail it.
TEST_F(RenderBench, DISABLED_HundredMonstersAgainstAnEmptyFrame) {
    TempFolder folder;
    WriteText(folder / "monster.json", TwentyPartMonster());
    // Declared before the view, which is given its address, so that it is destroyed after it.
    ModelLibrary models;
    try {
        models = ModelLibrary::LoadFolder(folder.Path());
    } catch (const std::exception& e) {
        // A model folder that fails to load skips the benchmark with the reason instead of failing
        // it.
        GTEST_SKIP() << e.what();
    }
    RenderScene view(540, 960, &models, nullptr, 8.0f);
    // Measured before any monster exists, and its statistics are copied at once, so the later
    // frames cannot replace them.
    const double empty = MeanFrameMs(view, 30);
    const RenderStats emptyStats = view.renderer.lastFrame();

    for (int i = 0; i < 100; ++i) {
        GameObject& monster = view.scene.CreateObject("Monster");
        // A ten by ten grid, with integer division picking the row: i = 37 stands at x = 7 - 4.5 =
        // 2.5 and z = 3 * 1.4 - 7 = -2.8.
        monster.transform().SetPosition(Vec3{static_cast<float>(i % 10) - 4.5f, 0.0f,
                                             static_cast<float>(i / 10) * 1.4f - 7.0f});
        monster.AddComponent<MeshRenderer>("monster", Material("Unit"));
        // The bar is a child of its monster, so the local height of 2 follows the monster's grid
        // position. Each bar has a world canvas of its own, with an image and a text stretched
        // over it.
        UiElement& bar = CreateUiElement(view.scene, "Bar", &monster);
        bar.transform().SetLocalPosition(Vec3{0.0f, 2.0f, 0.0f});
        UiCanvas& canvas = bar.gameObject().AddComponent<UiCanvas>();
        canvas.SetMode(UiCanvasMode::World);
        canvas.SetWorldSize(Vec2{1.0f, 0.2f});
        UiElement& fill = CreateUiElement(view.scene, "Fill", &bar.gameObject());
        fill.StretchToParent();
        fill.gameObject().AddComponent<UiImage>().color = Vec4{0.9f, 0.28f, 0.3f, 1.0f};
        UiElement& label = CreateUiElement(view.scene, "Damage", &bar.gameObject());
        label.StretchToParent();
        label.gameObject().AddComponent<UiText>().text = "123";
    }
    // The same 30 frames as the empty run keep the two means comparable; the statistics describe
    // only the last frame drawn.
    const double hundred = MeanFrameMs(view, 30);
    const RenderStats stats = view.renderer.lastFrame();
    std::printf("empty frame: %d draw calls, %.2f ms\n", emptyStats.drawCalls, empty);
    std::printf("100 monsters: %d draw calls, %d instances, %d triangles, %.2f ms\n",
                stats.drawCalls, stats.instances, stats.triangles, hundred);
}

}  // namespace
}  // namespace render_test
