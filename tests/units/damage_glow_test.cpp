/*
 * Checks the emission colour that a damaged unit writes to its mesh renderers: a rise from black
 * to yellow over 0.2 s, then a fall back over 0.1 s. The tests hit a unit, step frame by frame and
 * compare each renderer with a list of colours computed independently by linear blending. The
 * first colour is written by the hit itself, before any step, so index 0 of that list belongs to
 * the moment of the hit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render_state/mesh_renderer.h"
#include "unit_scene.h"
#include "units/hsv_color.h"

namespace units_test {
namespace {

using platform::Color4;
using platform::MeshRenderer;
using platform::Vec3;

const Color4 kLit{1.0f, 0.92156863f, 0.015686275f, 1.0f};
// Alpha is 1 here as in the lit colour, so blending between the two leaves it unchanged.
const Color4 kDark{0.0f, 0.0f, 0.0f, 1.0f};

Color4 Blend(Color4 from, Color4 to, float t) { return from + (to - from) * t; }

void ExpectColor(Color4 actual, Color4 expected, const char* what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " channel " << i;
}

class DamageGlow : public UnitScene {
protected:
    TestUnit& Unit(bool hasDamageEffect, int renderers) {
        auto props = Props();
        props->hasDamageEffect = hasDamageEffect;
        // With 1000 hit points the unit survives the hits of 1 used here.
        TestUnit& unit = MakeUnit("unit", UnitType::Monster, Vec3{0.0f}, props, 1000.0f);
        for (int i = 0; i < renderers; ++i) {
            auto& renderer =
                scene().CreateObject("Mesh", &unit.gameObject()).AddComponent<MeshRenderer>();
            // The unit and the fixture hold the renderers in the same order, so Emission(0) reads
            // the unit's first one.
            unit.meshRenderers.push_back(&renderer);
            meshes.push_back(&renderer);
        }
        return unit;
    }
    Color4 Emission(int renderer) {
        return meshes[static_cast<std::size_t>(renderer)]->GetColor("_EmissionColor");
    }

    std::vector<MeshRenderer*> meshes;
};

TEST(GlowColour, TheFixedYellowAtValueOneIsItselfAndAtValueZeroIsBlack) {
    HsvColor hsv = RgbToHsv(kLit);
    EXPECT_FLOAT_EQ(hsv.v, 1.0f);
    ExpectColor(HsvToRgb(hsv), kLit, "lit");
    // Lowering only the value must darken the colour to black and keep alpha at 1.
    hsv.v = 0.0f;
    ExpectColor(HsvToRgb(hsv), kDark, "dark");
}

// The colour each renderer shows after the hit (index 0) and after each
// following frame, at 1/32 s frames.
std::vector<Color4> ExpectedGlow() {
    std::vector<Color4> colours;
    // Rise: written at elapsed 0, 1/32, ... 6/32 (< 0.2).
    for (int k = 0; k <= 6; ++k)
        colours.push_back(Blend(kDark, kLit, static_cast<float>(k) * (1.0f / 32.0f) / 0.2f));
    // Fall: restarts at 0 in the frame the rise ended, then 1/32 .. 3/32 (< 0.1).
    for (int k = 0; k <= 3; ++k)
        colours.push_back(Blend(kLit, kDark, static_cast<float>(k) * (1.0f / 32.0f) / 0.1f));
    // Ends without a further write: the last value stays.
    for (int k = 0; k < 3; ++k) colours.push_back(colours.back());
    // 7 rising, 4 falling and 3 resting entries. The last written colour is 3/32 / 0.1 = 0.9375 of
    // the way to black, so the glow rests slightly above black.
    return colours;
}

TEST_F(DamageGlow, RisesOverPointTwoSecondsFallsOverPointOneOnEveryRendererTogether) {
    TestUnit& unit = Unit(true, 2);
    Step();
    unit.TakeDamage(1.0f);
    const std::vector<Color4> expected = ExpectedGlow();
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        // Frame 0 is compared without a step, since the hit has already written it.
        if (frame > 0) Step();
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ExpectColor(Emission(0), expected[frame], "first renderer");
        ExpectColor(Emission(1), expected[frame], "second renderer");
    }
}

TEST_F(DamageGlow, IsLitAtTheTopAndDarkAtTheStart) {
    TestUnit& unit = Unit(true, 1);
    Step();
    unit.TakeDamage(1.0f);
    ExpectColor(Emission(0), kDark, "start");
    // 7/32 = 0.21875 s is past the 0.2 s rise, so the fall makes its first write here, at full
    // yellow.
    Step(7);
    ExpectColor(Emission(0), kLit, "top");
}

TEST_F(DamageGlow, WithoutTheDamageEffectNoColourIsEverWritten) {
    TestUnit& unit = Unit(false, 2);
    // Only the second mesh gets a colour beforehand: the first shows that none is added, the
    // second that none is overwritten.
    meshes[1]->SetColor("_EmissionColor", Color4{0.1f, 0.2f, 0.3f, 1.0f});
    Step();
    unit.TakeDamage(1.0f);
    Step(20);
    EXPECT_FALSE(meshes[0]->HasColor("_EmissionColor"));
    ExpectColor(Emission(1), Color4{0.1f, 0.2f, 0.3f, 1.0f}, "authored colour");
}

TEST_F(DamageGlow, ANewHitStartsAnIndependentGlowThatWritesLast) {
    TestUnit& unit = Unit(true, 1);
    Step();
    unit.TakeDamage(1.0f);
    // The first glow is now 3/32 / 0.2, about 47 percent, of the way up, clearly apart from the
    // black that the new one starts with.
    Step(3);
    unit.TakeDamage(1.0f);
    ExpectColor(Emission(0), kDark, "the new glow's first write");
    // Both glows write each frame; the newer one resumes after the older.
    const std::vector<Color4> expected = ExpectedGlow();
    for (std::size_t frame = 1; frame < expected.size(); ++frame) {
        Step();
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ExpectColor(Emission(0), expected[frame], "newer glow");
    }
}

TEST_F(DamageGlow, ADestroyedRendererIsSkipped) {
    TestUnit& unit = Unit(true, 2);
    Step();
    unit.TakeDamage(1.0f);
    // Destroyed in mid-glow while the unit's list still refers to it; from here on only the second
    // renderer may be read.
    scene().Destroy(meshes[0]->gameObject());
    Step(3);
    ExpectColor(Emission(1), ExpectedGlow()[3], "the other renderer glows on");
}

}  // namespace
}  // namespace units_test
