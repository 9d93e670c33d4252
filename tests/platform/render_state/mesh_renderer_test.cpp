// Materials and mesh renderers: named colour properties and the per-renderer
// copy that keeps one monster's glow off its neighbours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/log/log_capture.h"
#include "platform/render_state/material.h"
#include "platform/render_state/mesh_renderer.h"

namespace {

using namespace platform;

const Color4 kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

TEST(MaterialTest, AColourPropertyIsSetReadAndOverwritten) {
    Material material("Unit", kColorWhite);
    EXPECT_FALSE(material.HasColor("_EmissionColor"));

    // Two properties go in before the first is written again, so the checks below can tell an
    // overwrite in place from an entry that is removed and added at the end.
    material.SetColor("_EmissionColor", kColorBlack);
    material.SetColor("_RimColor", kYellow);
    material.SetColor("_EmissionColor", kYellow);

    EXPECT_TRUE(material.HasColor("_EmissionColor"));
    EXPECT_EQ(material.GetColor("_EmissionColor"), kYellow);
    EXPECT_EQ(material.GetColor("_RimColor"), kYellow);
    // Asserted rather than expected, because the next check indexes into this list.
    ASSERT_EQ(material.colors().size(), 2u) << "an overwrite must not add a second entry";
    EXPECT_EQ(material.colors()[0].name, "_EmissionColor");
    EXPECT_EQ(material.baseColor, kColorWhite);
}

// The three lookups differ from the stored name by case, by being a mere prefix of it, and by
// being empty; a match on any of them would mean the comparison is too loose.
TEST(MaterialTest, PropertyNamesAreExact) {
    Material material;
    material.SetColor("_EmissionColor", kYellow);
    EXPECT_FALSE(material.HasColor("_emissioncolor"));
    EXPECT_FALSE(material.HasColor("_Emission"));
    EXPECT_FALSE(material.HasColor(""));
}

TEST(MaterialTest, AnUnknownPropertyReadsClearWithAWarning) {
    Material material("Rock");
    // The capture has to exist before the read, since the warning is logged during GetColor.
    LogCapture log;
    EXPECT_EQ(material.GetColor("_EmissionColor"), kColorClear);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Material \"Rock\" has no colour property \"_EmissionColor\""));
}

TEST(MeshRendererTest, RenderersMadeFromOneTemplateNeverShareWrites) {
    Material authored("Monster", kColorWhite);
    authored.SetColor("_EmissionColor", kColorBlack);
    // The lambda captures the material by value, so the template owns a copy and each Instantiate
    // hands that copy to a new renderer.
    const ObjectTemplate monster("Monster", [authored](GameObject& root) {
        root.AddComponent<MeshRenderer>("goblin", authored);
    });
    Scene scene;
    MeshRenderer* first = scene.Instantiate(monster).GetComponent<MeshRenderer>();
    MeshRenderer* second = scene.Instantiate(monster).GetComponent<MeshRenderer>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    first->SetColor("_EmissionColor", kYellow);
    // A write through the reference from material() must stay as private to the renderer as one
    // made through SetColor.
    first->material().baseColor = kYellow;

    EXPECT_EQ(first->GetColor("_EmissionColor"), kYellow);
    EXPECT_EQ(second->GetColor("_EmissionColor"), kColorBlack);
    EXPECT_EQ(second->material().baseColor, kColorWhite);
    EXPECT_EQ(authored.GetColor("_EmissionColor"), kColorBlack);
    EXPECT_EQ(second->mesh, "goblin");
}

TEST(MeshRendererTest, SetMaterialTakesACopy) {
    Scene scene;
    MeshRenderer& renderer = scene.CreateObject("Hero").AddComponent<MeshRenderer>();
    Material source("Hero");
    source.SetColor("_EmissionColor", kColorBlack);
    renderer.SetMaterial(source);
    // Changing the source after the hand-over tells a copy from a reference: a renderer that
    // shared the material would now read yellow.
    source.SetColor("_EmissionColor", kYellow);
    EXPECT_TRUE(renderer.HasColor("_EmissionColor"));
    EXPECT_EQ(renderer.GetColor("_EmissionColor"), kColorBlack);
    EXPECT_EQ(renderer.material().name, "Hero");
}

TEST(MeshRendererTest, AGlowWrittenEachFrameLandsOnTheRenderer) {
    // The damage glow writes a blend every frame; each write replaces the last.
    Scene scene;
    MeshRenderer& renderer = scene.CreateObject("Hero").AddComponent<MeshRenderer>();
    for (int step = 0; step <= 4; ++step) {
        // Steps 0 to 4 give t of 0, 0.25, 0.5, 0.75 and 1, so the glow runs from black to full
        // yellow with alpha held at 1.
        const float t = static_cast<float>(step) / 4.0f;
        const Color4 blended{kYellow.r * t, kYellow.g * t, kYellow.b * t, 1.0f};
        renderer.SetColor("_EmissionColor", blended);
        EXPECT_EQ(renderer.GetColor("_EmissionColor"), blended);
    }
    // Five writes under one name leave one entry; a list that grew here would grow by an entry a
    // frame in a running game.
    EXPECT_EQ(renderer.material().colors().size(), 1u);
}

}  // namespace
