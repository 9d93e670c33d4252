// Counts heap allocations through this test binary's global operator new:
// once its buffers have grown, a frame of the same scene allocates nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/alloc_counter.h"
#include "common/temp_folder.h"
#include "platform/core/game_object.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/ui/ui_text.h"
#include "render/render_scene.h"

namespace render_test {
namespace {

using namespace platform;

class RendererAllocation : public RenderTest {};

// Meshes, world-space bars and screen-space rows are all built before measuring, so the measured
// frames draw a mixed scene. Nothing is added or edited between the draws, which leaves drawing
// itself as the only work being counted.
TEST_F(RendererAllocation, SteadyFramesAllocateNothing) {
    TempFolder folder;
    WriteText(folder / "unit.json", R"({ "joints": [ { "name": "root", "parts": [
        { "shape": "capsule", "size": [0.6, 1.2, 0.5], "color": "#6cbf4a" },
        { "shape": "sphere", "size": [0.2, 0.2, 0.2], "offset": [0, 1, 0], "color": "#ffffff",
          "glow": 1 } ] } ] })");
    ModelLibrary models;
    try {
        models = ModelLibrary::LoadFolder(folder.Path());
    } catch (const std::exception&) {}
    RenderScene view(270, 480, &models);
    UiElement& canvas = view.Canvas();
    for (int i = 0; i < 40; ++i) {
        GameObject& unit = view.scene.CreateObject("Unit");
        // Places the 40 units on a grid of 8 columns and 5 rows: i % 8 is the column and the
        // integer division i / 8 the row. For i = 13 that is column 5 and row 1, giving x = 1 and
        // z = -1.
        unit.transform().SetPosition(
            Vec3{static_cast<float>(i % 8) - 4.0f, 0.0f, static_cast<float>(i / 8) - 2.0f});
        unit.AddComponent<MeshRenderer>("unit", Material("Unit"));
        UiElement& bar = CreateUiElement(view.scene, "Bar", &unit);
        UiCanvas& world = bar.gameObject().AddComponent<UiCanvas>();
        world.SetMode(UiCanvasMode::World);
        UiElement& label = CreateUiElement(view.scene, "Label", &bar.gameObject());
        label.StretchToParent();
        label.gameObject().AddComponent<UiText>().text = "12 345";
        label.gameObject().AddComponent<UiImage>();
        UiImage& row = view.AddImage(canvas, "Row", Vec2{0.0f, 40.0f * static_cast<float>(i)},
                                     Vec2{1080.0f, 36.0f}, Vec4{0.2f, 0.3f, 0.5f, 1.0f});
        row.SetFillAmount(0.5f);
        UiElement& text = view.Element(canvas, "Text", Vec2{0.0f, 40.0f * static_cast<float>(i)},
                                       Vec2{1080.0f, 36.0f});
        text.gameObject().AddComponent<UiText>().text = "Level " + std::to_string(i) + "\nx";
    }
    for (int i = 0; i < 3; ++i) view.renderer.Draw(view.scene, 270, 480);

    // The counter is a running total, so only its change across the ten draws matters. Code that
    // allocates must stay out from between the two readings, or it would be charged to the
    // renderer.
    const std::uint64_t before = alloc_counter::AllocationCount();
    for (int i = 0; i < 10; ++i) view.renderer.Draw(view.scene, 270, 480);
    EXPECT_EQ(alloc_counter::AllocationCount() - before, 0u);
    // A frame that draws nothing could also allocate nothing, so the zero above counts only
    // together with this check.
    EXPECT_GT(view.renderer.lastFrame().drawCalls, 0);
}

}  // namespace
}  // namespace render_test
