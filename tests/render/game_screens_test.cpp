// The real game drawn: the shipped assets, a new player's scene played by
// script lines as `zuva run` plays them, one frame drawn and its pixels
// checked for content (a button's colour, glyphs in a text's rect, monsters
// where the camera sees them, the range circle around the hero), never
// against a stored picture, so a restyle within reason keeps them passing.
//
// Sections: pixel measures; the fixture; menu; fight; upgrade panel; end of run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "commands/headless_game.h"
#include "commands/script/script.h"
#include "commands/script/script_runner.h"
#include "commands/ui_click.h"
#include "game/levels_controller.h"
#include "game/monster_spawner.h"
#include "platform/app/surface_service.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/render_state/mesh_renderer.h"
#include "platform/render_state/sprite_renderer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_text.h"
#include "render/gl_fixture.h"
#include "support/game_fixture.h"
#include "units/monster_controller.h"
#include "units/zuva_controller.h"

namespace render_test {
namespace {

using platform::UiElement;
using platform::UiRect;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// --- pixel measures ---

float Luminance(Vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

float Saturation(Vec4 c) {
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    return high > 0.0f ? (high - low) / high : 0.0f;
}

// Degrees in [0, 360).
float Hue(Vec4 c) {
    const float high = std::max({c.r, c.g, c.b});
    const float span = high - std::min({c.r, c.g, c.b});
    if (span <= 0.0f) return 0.0f;
    float hue = 0.0f;
    if (high == c.r) {
        hue = std::fmod((c.g - c.b) / span, 6.0f);
    } else if (high == c.g) {
        hue = (c.b - c.r) / span + 2.0f;
    } else {
        hue = (c.r - c.g) / span + 4.0f;
    }
    hue *= 60.0f;
    return hue < 0.0f ? hue + 360.0f : hue;
}

float HueDistance(float a, float b) {
    const float d = std::abs(a - b);
    return std::min(d, 360.0f - d);
}

float ColourDistance(Vec4 a, Vec4 b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

std::string Text(Vec4 c) {
    std::ostringstream out;
    out.precision(2);
    out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return out.str();
}

std::string Text(const UiRect& r) {
    std::ostringstream out;
    out << "rect (" << r.position.x << ", " << r.position.y << ") size (" << r.size.x << ", "
        << r.size.y << ")";
    return out.str();
}

// Each pixel of the rect, clipped to the image.
template <class Visit>
void ForEachPixel(const Image& image, const UiRect& rect, Visit visit) {
    const int x0 = std::max(0, static_cast<int>(rect.position.x));
    const int y0 = std::max(0, static_cast<int>(rect.position.y));
    const int x1 = std::min(image.width, static_cast<int>(rect.Max().x));
    const int y1 = std::min(image.height, static_cast<int>(rect.Max().y));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) visit(image.At(x, y));
    }
}

Vec4 MeanColour(const Image& image, const UiRect& rect) {
    Vec4 sum{0.0f};
    int count = 0;
    ForEachPixel(image, rect, [&](Vec4 c) {
        sum += c;
        ++count;
    });
    return count > 0 ? sum / static_cast<float>(count) : sum;
}

// Share of the rect's pixels the predicate holds for.
template <class Holds>
float Share(const Image& image, const UiRect& rect, Holds holds) {
    int count = 0;
    int hits = 0;
    ForEachPixel(image, rect, [&](Vec4 c) {
        ++count;
        if (holds(c)) ++hits;
    });
    return count > 0 ? static_cast<float>(hits) / static_cast<float>(count) : 0.0f;
}

// The per-channel median of a band just outside the rect: what the text
// is drawn over.
Vec4 Surroundings(const Image& image, const UiRect& rect) {
    constexpr int kBand = 4;
    std::vector<float> channels[3];
    const auto take = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        const Vec4 c = image.At(x, y);
        channels[0].push_back(c.r);
        channels[1].push_back(c.g);
        channels[2].push_back(c.b);
    };
    const int x0 = static_cast<int>(rect.position.x);
    const int y0 = static_cast<int>(rect.position.y);
    const int x1 = static_cast<int>(rect.Max().x);
    const int y1 = static_cast<int>(rect.Max().y);
    for (int d = 1; d <= kBand; ++d) {
        for (int x = x0 - d; x < x1 + d; ++x) {
            take(x, y0 - d);
            take(x, y1 - 1 + d);
        }
        for (int y = y0; y < y1; ++y) {
            take(x0 - d, y);
            take(x1 - 1 + d, y);
        }
    }
    Vec4 median{0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        if (channels[i].empty()) continue;
        std::nth_element(channels[i].begin(), channels[i].begin() + channels[i].size() / 2,
                         channels[i].end());
        median[i] = channels[i][channels[i].size() / 2];
    }
    return median;
}

// Glyphs: light pixels that stand out from what surrounds the rect. A text
// drawn shows some; an empty or undrawn one none; a solid fill is no text.
struct GlyphCount {
    int pixels = 0;
    int area = 0;
    Vec4 around{0.0f};
};

GlyphCount CountGlyphPixels(const Image& image, const UiRect& rect) {
    GlyphCount count;
    count.around = Surroundings(image, rect);
    ForEachPixel(image, rect, [&](Vec4 c) {
        ++count.area;
        if (Luminance(c) > 0.7f && ColourDistance(c, count.around) > 0.15f) ++count.pixels;
    });
    return count;
}

// --- the fixture ---

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The real game of a new player at a fixed seed in a 540 × 960 frame.
class GameScreens : public RenderTest {
protected:
    void SetUp() override {
        framebuffer = std::make_unique<Framebuffer>(kWidth, kHeight);
        const GameAssets& assets = RealAssets();
        renderer = std::make_unique<platform::Renderer>(platform::RenderResources{
            .sprites = assets.sprites.get(), .models = assets.models.get(), .fontFile = kFontFile});
        std::string error;
        HeadlessGameOptions options;
        options.tempPrefix = "zuva-screen-test";
        options.seed = 3;
        game = HeadlessGame::Start(assets, options, error);
        ASSERT_TRUE(game) << error;
        // Laid out and aimed for the test's frame; frames are stepped undrawn.
        auto& surface = game->engine().Service<platform::SurfaceService>();
        surface.SetSize(kWidth, kHeight);
        surface.SetDrawing(false);
        game->driver().StepFrames(1);
    }

    platform::Scene& scene() { return game->engine().scene(); }

    // Plays script lines as `zuva run` does; fails the test at a bad line.
    void Play(const std::string& text) {
        const ParsedScript script = ParseScript(text);
        ASSERT_TRUE(script.error.empty()) << "line " << script.errorLine << ": " << script.error;
        std::ostringstream out;
        ScriptRunner runner(game->engine(), game->driver(), out);
        for (const ScriptLine& line : script.lines) {
            std::string reason;
            ASSERT_EQ(runner.Run(line, reason), LineResult::Next)
                << "script line " << line.number << ": " << reason;
        }
    }

    Image Draw() {
        renderer->Draw(scene(), kWidth, kHeight);
        return Image{kWidth, kHeight, framebuffer->Read()};
    }

    // The shown element of that name on the screen, or nullptr.
    UiElement* Shown(const std::string& name) {
        for (UiElement* element : FindScreenElements(scene(), name)) {
            if (element->gameObject().activeInHierarchy()) return element;
        }
        return nullptr;
    }

    void ExpectGlyphs(const Image& image, const std::string& name) {
        const UiElement* element = Shown(name);
        ASSERT_NE(element, nullptr) << name << " is not shown";
        const auto* text = element->gameObject().GetComponent<platform::UiText>();
        const std::string shown = text ? text->text : std::string("(no text)");
        const UiRect rect = element->ScreenRect();
        const GlyphCount glyphs = CountGlyphPixels(image, rect);
        // A dozen pixels is a glyph's stroke at the smallest size shown;
        // past 90 % the rect is a fill, not letters.
        EXPECT_GE(glyphs.pixels, 12)
            << name << " \"" << shown << "\" at " << Text(rect) << ": " << glyphs.pixels
            << " glyph pixels over " << Text(glyphs.around);
        EXPECT_LT(glyphs.pixels, glyphs.area * 9 / 10)
            << name << " at " << Text(rect) << ": " << glyphs.pixels << " of " << glyphs.area
            << " pixels are light: a fill, not text";
    }

    // Members go in reverse: the game before the renderer and its target.
    std::unique_ptr<Framebuffer> framebuffer;
    std::unique_ptr<platform::Renderer> renderer;
    std::unique_ptr<HeadlessGame> game;
};

// --- menu ---

TEST_F(GameScreens, MenuShowsAGreenPlayButtonAndItsTexts) {
    Play("wait 1\n");
    const Image image = Draw();

    const UiElement* play = Shown("PlayButton");
    ASSERT_NE(play, nullptr) << "PlayButton is not shown";
    const UiRect rect = play->ScreenRect();
    // The button's green in light and shade: green leads both other channels.
    const float green = Share(image, rect, [](Vec4 c) {
        return c.g > c.r + 0.1f && c.g > c.b + 0.1f && HueDistance(Hue(c), 128.0f) < 30.0f;
    });
    EXPECT_GT(green, 0.5f) << "PlayButton at " << Text(rect) << ": " << green
                           << " of it is green; mean " << Text(MeanColour(image, rect));

    for (const char* name : {"MainChapterLabelText", "MainChapterNameText", "MainLevelText",
                             "MainLevelLabelText", "OverallGoldText", "PlayButtonText"}) {
        ExpectGlyphs(image, name);
    }
}

// --- fight ---

// The colour most of a model's parts wear: its body.
Vec4 BodyColour(const platform::Model& model) {
    std::vector<platform::PosedPart> parts;
    model.Pose(platform::PoseRequest{}, parts);
    std::map<std::tuple<float, float, float>, int> counts;
    for (const platform::PosedPart& part : parts)
        ++counts[{part.color.r, part.color.g, part.color.b}];
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most == counts.end()) return Vec4{0.0f};
    return Vec4{std::get<0>(most->first), std::get<1>(most->first), std::get<2>(most->first), 1.0f};
}

Vec2 ScreenOf(Vec3 world) {
    const Vec3 screen = platform::Camera::main->WorldToScreenPoint(world);
    return Vec2{screen.x, screen.y};
}

float GroundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class FightScreen : public GameScreens {
protected:
    void SetUp() override {
        GameScreens::SetUp();
        if (HasFatalFailure()) return;
        Play("click PlayButton\nwait 1\n");
        if (HasFatalFailure()) return;
        hero =
            LevelsController::instance ? LevelsController::instance->zuvaController.Get() : nullptr;
        ASSERT_NE(hero, nullptr) << "no hero in the run";
        circle = hero->attackRangeCircle.Get();
        ASSERT_NE(circle, nullptr) << "the hero has no range circle";
        // Until a monster is well inside the hero's range.
        const bool near =
            game->driver().StepUntil([this] { return !MonstersInRange().empty(); }, 60 * 120);
        ASSERT_TRUE(near) << "no monster came within the hero's range in two minutes";
    }

    float Range() const { return circle->transform().LocalScale().x; }

    std::vector<MonsterController*> MonstersInRange() const {
        std::vector<MonsterController*> found;
        if (!MonsterSpawner::instance) return found;
        for (const auto& ref : MonsterSpawner::instance->AliveMonsters()) {
            MonsterController* monster = ref.Get();
            if (monster && GroundDistance(monster->transform().Position(),
                                          hero->transform().Position()) < 0.9f * Range())
                found.push_back(monster);
        }
        return found;
    }

    ZuvaController* hero = nullptr;
    platform::SpriteRenderer* circle = nullptr;
};

TEST_F(FightScreen, MonstersInRangeShowTheirColourWhereTheCameraSeesThem) {
    const std::vector<MonsterController*> monsters = MonstersInRange();
    const Image image = Draw();

    int seen = 0;
    int onScreen = 0;
    std::ostringstream report;
    for (MonsterController* monster : monsters) {
        const platform::MeshRenderer* mesh =
            monster->meshRenderers.empty() ? nullptr : monster->meshRenderers.front().Get();
        const platform::Model* model = mesh ? RealAssets().models->Find(mesh->mesh) : nullptr;
        ASSERT_NE(model, nullptr) << monster->gameObject().name() << " has no model";
        const Vec4 body = BodyColour(*model);
        const Vec3 feet = monster->transform().Position();
        // Up the body, from the hips to the head, a window around each point.
        int matches = 0;
        Vec2 point{0.0f};
        for (float height : {0.4f, 0.7f, 1.0f, 1.3f}) {
            point = ScreenOf(feet + Vec3{0.0f, height, 0.0f});
            const UiRect window{point - Vec2{6.0f}, Vec2{12.0f}};
            ForEachPixel(image, window, [&](Vec4 c) {
                if (Saturation(c) > 0.25f && HueDistance(Hue(c), Hue(body)) < 25.0f) ++matches;
            });
        }
        if (point.x < 0.0f || point.y < 0.0f || point.x >= kWidth || point.y >= kHeight) continue;
        ++onScreen;
        if (matches >= 8) ++seen;
        report << "\n  " << monster->gameObject().name() << " (" << mesh->mesh << ", body "
               << Text(body) << ") at " << PointText(ScreenOf(feet)) << ": " << matches
               << " pixels of its colour";
    }
    ASSERT_GT(onScreen, 0) << "no monster in range is on the screen";
    // One may hide behind the cart or another monster; most are seen.
    EXPECT_GE(seen * 2, onScreen) << seen << " of " << onScreen
                                  << " monsters seen:" << report.str();
}

TEST_F(FightScreen, TheRangeCircleSurroundsTheHero) {
    const Image with = Draw();
    circle->gameObject().SetActive(false);
    const Image without = Draw();
    circle->gameObject().SetActive(true);

    // The ring of the sprite lies near its rim (122 of 128 px).
    const Vec3 centre = circle->transform().Position();
    const float radius =
        0.5f * circle->size.x * circle->transform().LocalScale().x * 122.0f / 128.0f;
    constexpr int kPoints = 24;
    int lighter = 0;
    std::ostringstream report;
    for (int i = 0; i < kPoints; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kPoints;
        const Vec2 p =
            ScreenOf(centre + Vec3{radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
        const UiRect window{p - Vec2{2.0f}, Vec2{5.0f}};
        const float gain =
            Luminance(MeanColour(with, window)) - Luminance(MeanColour(without, window));
        if (gain > 0.05f) ++lighter;
        report << "\n  " << PointText(p) << ": +" << gain;
    }
    // The cart, the horses and the monsters cover some of the ring.
    EXPECT_GE(lighter, kPoints / 2)
        << lighter << " of " << kPoints << " ring points are lighter with the circle (radius "
        << radius << " m):" << report.str();
}

// --- upgrade panel ---

TEST_F(GameScreens, AnAffordableBuyButtonStandsOutFromOneOutOfReach) {
    // Open until the cheapest row comes within reach; the panel then settles.
    Play("click PlayButton\nclick ChapterTab_Combat\nuntil rows.0.enabled == true 300\nwait 1\n");
    const Image image = Draw();

    UiElement* affordable = nullptr;
    UiElement* outOfReach = nullptr;
    // A row's button is named after its upgrade type.
    for (const char* name : {"UpgradeButton_Damage", "UpgradeButton_AttackSpeed",
                             "UpgradeButton_AttackRange", "UpgradeButton_AttackDamagePerRange",
                             "UpgradeButton_CriticalChance", "UpgradeButton_CriticalMultiplier"}) {
        UiElement* button = Shown(name);
        if (!button || !IsWhollyOnScreen(*button)) continue;
        const auto* widget = button->gameObject().GetComponent<platform::UiButton>();
        if (!widget) continue;
        UiElement*& slot = widget->IsInteractable() ? affordable : outOfReach;
        if (!slot) slot = button;
    }
    ASSERT_NE(affordable, nullptr) << "no buy button of the open panel can be clicked";
    ASSERT_NE(outOfReach, nullptr) << "every buy button of the open panel can be clicked";

    const Vec4 on = MeanColour(image, affordable->ScreenRect());
    const Vec4 off = MeanColour(image, outOfReach->ScreenRect());
    EXPECT_GT(ColourDistance(on, off), 0.15f)
        << "affordable " << Text(affordable->ScreenRect()) << " mean " << Text(on)
        << ", out of reach " << Text(outOfReach->ScreenRect()) << " mean " << Text(off);
    EXPECT_LT(Saturation(off) + 0.1f, Saturation(on))
        << "saturation: affordable " << Saturation(on) << ", out of reach " << Saturation(off);
}

// --- end of run ---

TEST_F(GameScreens, EndOfRunShowsAVioletBonusButtonAndItsTexts) {
    Play("click PlayButton\nuntil screen lose 1800\nwait 1\n");
    const Image image = Draw();

    const UiElement* bonus = Shown("BonusButton");
    ASSERT_NE(bonus, nullptr) << "BonusButton is not shown";
    const UiRect rect = bonus->ScreenRect();
    const float violet = Share(image, rect, [](Vec4 c) {
        return Saturation(c) > 0.25f && HueDistance(Hue(c), 260.0f) < 30.0f;
    });
    EXPECT_GT(violet, 0.5f) << "BonusButton at " << Text(rect) << ": " << violet
                            << " of it is violet; mean " << Text(MeanColour(image, rect));

    for (const char* name :
         {"EndTitleText", "EndChapterNameText", "EndLevelLabelText", "EndLevelText", "EndGoldText",
          "BonusButtonText", "ReturnButtonText"}) {
        ExpectGlyphs(image, name);
    }
}

}  // namespace
}  // namespace render_test
