// The laid-out screens of the real game, at the 1080 x 1920 reference, in
// every state a player can reach: what is shown must stay on the canvas, a
// tap at a button's centre must reach that button, and texts shown together
// must not cover each other. There is no renderer yet, so this is where a
// misplaced element shows.
//
// Sections: the shown elements of a frame; the checks; the states.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/case_name.h"
#include "effects/fps_shower.h"
#include "game/currency_type.h"
#include "game/levels_controller.h"
#include "platform/ads/local_ad_service.h"
#include "platform/core/game_object.h"
#include "platform/io/preferences.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "progression/upgrade_type.h"
#include "support/game_fixture.h"
#include "ui/game_ui_controller.h"
#include "ui/upgrade_item.h"
#include "ui/upgrades_ui_manager.h"

namespace {

using platform::UiElement;
using platform::UiRect;

// --- the shown elements of a frame ---

// One shown element of a screen canvas, in draw order.
struct ShownElement {
    UiElement* element = nullptr;
    std::string path;  // object names from the canvas down
    UiRect rect;
    // The full-canvas, pointer-blocking elements drawn above this one: a
    // modal window's backdrop sits over the screen it dims.
    int backdropsAbove = 0;
};

// Rects within this much of each other are taken as touching, not crossing:
// layouts place rects at float sums.
constexpr float kSlack = 0.01f;

bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.position.x >= outer.position.x - kSlack &&
           inner.position.y >= outer.position.y - kSlack &&
           inner.Max().x <= outer.Max().x + kSlack && inner.Max().y <= outer.Max().y + kSlack;
}

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.position.x < b.Max().x - kSlack && b.position.x < a.Max().x - kSlack &&
           a.position.y < b.Max().y - kSlack && b.position.y < a.Max().y - kSlack;
}

std::string Describe(const UiRect& r) {
    const auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return "(" + n(r.position.x) + "," + n(r.position.y) + " " + n(r.size.x) + "x" + n(r.size.y) +
           ")";
}

bool IsUiAncestor(const UiElement& ancestor, const UiElement& element) {
    for (const UiElement* at = element.UiParent(); at != nullptr; at = at->UiParent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

struct Frame {
    UiRect canvas;
    std::vector<ShownElement> shown;

    const ShownElement* Find(const UiElement* element) const {
        for (const ShownElement& s : shown) {
            if (s.element == element) return &s;
        }
        return nullptr;
    }
    const ShownElement* FindNamed(std::string_view name) const {
        for (const ShownElement& s : shown) {
            if (s.element->gameObject().name() == name) return &s;
        }
        return nullptr;
    }
};

void Walk(UiElement& element, const std::string& path, std::vector<ShownElement>& out) {
    std::vector<UiElement*> children;
    element.UiChildren(children);
    for (UiElement* child : children) {
        const std::string childPath = (path.empty() ? "" : path + "/") + child->gameObject().name();
        out.push_back(ShownElement{child, childPath, child->ScreenRect(), 0});
        Walk(*child, childPath, out);
    }
}

// A backdrop covers the whole canvas and takes the pointer.
bool IsBackdrop(const ShownElement& s, const UiRect& canvas) {
    return s.element->raycastTarget && s.element->GroupBlocksRaycasts() && Inside(canvas, s.rect);
}

Frame Capture(platform::Scene& scene) {
    Frame frame;
    std::vector<platform::UiCanvas*> canvases;
    scene.Service<platform::UiSystem>().CanvasesInDrawOrder(canvases);
    for (platform::UiCanvas* canvas : canvases) {
        if (canvas->mode() != platform::UiCanvasMode::Screen) continue;
        if (!canvas->gameObject().activeInHierarchy()) continue;
        frame.canvas = canvas->element()->ScreenRect();
        Walk(*canvas->element(), "", frame.shown);
    }
    // Later in draw order is drawn above.
    for (std::size_t i = 0; i < frame.shown.size(); ++i) {
        if (!IsBackdrop(frame.shown[i], frame.canvas)) continue;
        for (std::size_t below = 0; below < i; ++below) {
            if (!IsUiAncestor(*frame.shown[below].element, *frame.shown[i].element)) {
                ++frame.shown[below].backdropsAbove;
            }
        }
    }
    return frame;
}

// --- the checks ---

// The button that takes a tap at the point, as the UI system finds it: the
// nearest button on the topmost element hit or its UI ancestors. `taker` is
// the topmost element hit.
platform::UiButton* ButtonTaking(platform::Scene& scene, platform::Vec2 point, UiElement*& taker) {
    const std::vector<UiElement*> hits = scene.Service<platform::UiSystem>().HitTest(point);
    taker = hits.empty() ? nullptr : hits.front();
    for (UiElement* at = taker; at != nullptr; at = at->UiParent()) {
        if (auto* button = at->gameObject().GetComponent<platform::UiButton>()) return button;
    }
    return nullptr;
}

bool IsShownText(const ShownElement& s) {
    const auto* text = s.element->gameObject().GetComponent<platform::UiText>();
    return text != nullptr && text->enabled();
}

// Every fault of the frame, one line each, naming the state and the elements.
std::vector<std::string> CheckFrame(platform::Scene& scene, const Frame& frame,
                                    const std::string& state) {
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& line) { faults.push_back(state + ": " + line); };

    // Buttons: on the canvas, and the ones a player can press reached at
    // their centre, unless a modal's backdrop covers them.
    std::vector<const ShownElement*> pressable;
    for (const ShownElement& s : frame.shown) {
        auto* button = s.element->gameObject().GetComponent<platform::UiButton>();
        if (button == nullptr || !button->enabled()) continue;
        if (!Inside(s.rect, frame.canvas)) {
            fault("button " + s.path + " " + Describe(s.rect) + " leaves the canvas " +
                  Describe(frame.canvas));
        }
        if (!button->IsInteractable()) continue;
        UiElement* taker = nullptr;
        const platform::UiButton* taken = ButtonTaking(scene, s.rect.Center(), taker);
        if (taken == button) {
            pressable.push_back(&s);
            continue;
        }
        const ShownElement* takerShown = frame.Find(taker);
        if (takerShown != nullptr && taken == nullptr && IsBackdrop(*takerShown, frame.canvas) &&
            s.backdropsAbove > 0) {
            continue;
        }
        fault("a tap at the centre of button " + s.path + " reaches " +
              (takerShown ? takerShown->path : std::string("nothing")));
    }
    for (std::size_t i = 0; i < pressable.size(); ++i) {
        for (std::size_t j = i + 1; j < pressable.size(); ++j) {
            if (Overlap(pressable[i]->rect, pressable[j]->rect)) {
                fault("buttons " + pressable[i]->path + " " + Describe(pressable[i]->rect) +
                      " and " + pressable[j]->path + " " + Describe(pressable[j]->rect) +
                      " overlap");
            }
        }
    }

    // Texts: on the canvas, tall enough for their font, and apart from the
    // other texts of their layer unless one sits inside the other's element.
    std::vector<const ShownElement*> texts;
    for (const ShownElement& s : frame.shown) {
        if (!IsShownText(s)) continue;
        const auto& text = *s.element->gameObject().GetComponent<platform::UiText>();
        if (!Inside(s.rect, frame.canvas)) {
            fault("text " + s.path + " " + Describe(s.rect) + " leaves the canvas " +
                  Describe(frame.canvas));
        }
        if (s.rect.size.y + kSlack < text.fontSize) {
            fault("text " + s.path + " " + Describe(s.rect) + " is lower than its font size " +
                  std::to_string(static_cast<int>(text.fontSize)));
        }
        texts.push_back(&s);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const ShownElement& a = *texts[i];
            const ShownElement& b = *texts[j];
            if (a.backdropsAbove != b.backdropsAbove) continue;
            if (IsUiAncestor(*a.element, *b.element) || IsUiAncestor(*b.element, *a.element)) {
                continue;
            }
            if (Overlap(a.rect, b.rect)) {
                fault("texts " + a.path + " " + Describe(a.rect) + " and " + b.path + " " +
                      Describe(b.rect) + " overlap");
            }
        }
    }
    return faults;
}

// The shown upgrade rows, each wholly inside the holder they stand under.
std::vector<std::string> CheckRows(const Frame& frame, const std::string& state) {
    std::vector<std::string> faults;
    for (const platform::Ref<UpgradeItem>& row : UpgradesUIManager::instance->upgradeItems) {
        if (!row) continue;
        const ShownElement* shown = frame.Find(row->gameObject().GetComponent<UiElement>());
        if (shown == nullptr) continue;
        const UiElement* holder = shown->element->UiParent();
        const UiRect holderRect = holder->ScreenRect();
        if (!Inside(shown->rect, holderRect)) {
            faults.push_back(state + ": row " + shown->path + " " + Describe(shown->rect) +
                             " leaves its holder " + holder->gameObject().name() + " " +
                             Describe(holderRect));
        }
    }
    return faults;
}

std::vector<UpgradeChapterType> ShownRowChapters(const Frame& frame) {
    std::vector<UpgradeChapterType> chapters;
    for (const platform::Ref<UpgradeItem>& row : UpgradesUIManager::instance->upgradeItems) {
        if (row && frame.Find(row->gameObject().GetComponent<UiElement>()) != nullptr) {
            chapters.push_back(row->upgradeSo.upgradeChapterType);
        }
    }
    return chapters;
}

// --- the states ---

// The real game driven as a player drives it, with money for every row.
class Player {
public:
    explicit Player(bool showFps) {
        if (showFps) game.context.preferences->SetInt(FPSShower::kShowFpsKey, 1);
        game.Start();
        game.StepFrames(1);
        // Real time for the ad service to start and load its ad.
        game.driver->StepRealSeconds(2.0);
        game.game().AddCurrency(CurrencyType::Gold, 1e9);
        game.game().AddCurrency(CurrencyType::Exp, 1e9);
    }

    platform::Scene& scene() const { return game.engine->scene(); }

    // A press and release at the centre of the shown element named `name`,
    // the frame that handles it, and time for what it opens to settle.
    void Tap(std::string_view name) {
        const Frame frame = Capture(scene());
        const ShownElement* target = frame.FindNamed(name);
        ASSERT_NE(target, nullptr) << name << " is not shown";
        const platform::Vec2 at = target->rect.Center();
        scene().input().Queue(platform::PointerEvent{platform::PointerPhase::Pressed, at});
        scene().input().Queue(platform::PointerEvent{platform::PointerPhase::Released, at});
        game.StepFrames(1);
        Settle();
    }
    // Half a second: the upgrade block's slide and the tabs' fades end.
    void Settle() { game.StepFrames(30); }
    bool Shown(std::string_view name) const { return Capture(scene()).FindNamed(name) != nullptr; }

    void Play() {
        Tap("PlayButton");
        ASSERT_TRUE(game.game().isLevel);
        // Exp is reset when the level starts; the run's rows need it.
        game.game().AddCurrency(CurrencyType::Exp, 1e9);
        Settle();
    }
    // The hero's run ends; the window opens 2 s later.
    void EndRun() {
        Play();
        LevelsController& levels = *LevelsController::instance;
        levels.StartRoutine(levels.EndLevels());
        game.driver->StepGameSeconds(2.0);
        Settle();
        ASSERT_TRUE(Shown("LosePart"));
    }

    GameFixture game;
};

struct ScreenState {
    std::string name;
    bool showFps = false;
    std::function<void(Player&)> reach;
    // The element that proves the state was reached.
    std::string shownElement;
    // The chapter whose rows are listed: each one in turn, so the longest is
    // checked against its holder in the run's panel and in the permanent
    // section.
    std::optional<UpgradeChapterType> chapter;
};

void PrintTo(const ScreenState& s, std::ostream* os) { *os << s.name; }

std::vector<ScreenState> States() {
    std::vector<ScreenState> states = {
        {"MenuMainSection", false, [](Player&) {}, "PlayButton", std::nullopt},
        {"SettingsWindow", false, [](Player& p) { p.Tap("SettingsButton"); }, "SettingsCloseButton",
         std::nullopt},
        // The frame rate is shown after its first second.
        {"FrameRateInTheMenu", true, [](Player& p) { p.game.StepFrames(70); }, "FpsText",
         std::nullopt},
        {"FrameRateInARun", true,
         [](Player& p) {
             p.Play();
             p.game.StepFrames(70);
         },
         "FpsText", std::nullopt},
        {"RunWithTheUpgradeBlockClosed", false, [](Player& p) { p.Play(); }, "GamePart",
         std::nullopt},
        {"EndOfRunWindow", false, [](Player& p) { p.EndRun(); }, "ReturnButton", std::nullopt},
        {"AdScreenDuringAShow", false,
         [](Player& p) {
             p.EndRun();
             p.Tap("BonusButton");
         },
         "AdCloseButton", std::nullopt},
    };
    for (UpgradeChapterType chapter : kUpgradeChapterTypeTable.Values()) {
        const std::string tab = "ChapterTab_" + ToString(chapter);
        // A later chapter is reached from the first one, as a player switches tabs.
        const std::string first =
            "ChapterTab_" + ToString(kUpgradeChapterTypeTable.Values().front());
        states.push_back({"PermanentSection_" + ToString(chapter), false,
                          [tab, first](Player& p) {
                              p.Tap("MenuTab_PermanentUpgrades");
                              if (tab != first) p.Tap(tab);
                          },
                          "PermanentUpgradesHolder", chapter});
        states.push_back({"RunWithTheUpgradeBlockOpenOn_" + ToString(chapter), false,
                          [tab, first](Player& p) {
                              p.Play();
                              p.Tap(first);
                              if (tab != first) p.Tap(tab);
                          },
                          "UpgradesHolder", chapter});
    }
    return states;
}

class ScreenLayout : public testing::TestWithParam<ScreenState> {};

TEST_P(ScreenLayout, KeepsWhatIsShownOnTheCanvasReachableAndReadable) {
    const ScreenState& state = GetParam();
    Player player(state.showFps);
    state.reach(player);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(player.Shown(state.shownElement)) << state.shownElement;

    const Frame frame = Capture(player.scene());
    ASSERT_EQ(frame.canvas, (UiRect{{0.0f, 0.0f}, platform::UiCanvas::kReferenceResolution}));
    std::vector<std::string> faults = CheckFrame(player.scene(), frame, state.name);
    if (state.chapter) {
        const std::vector<UpgradeChapterType> rows = ShownRowChapters(frame);
        EXPECT_FALSE(rows.empty()) << "no upgrade row is shown";
        for (UpgradeChapterType row : rows)
            EXPECT_EQ(row, *state.chapter) << "a row of another chapter";
    }
    const std::vector<std::string> rowFaults = CheckRows(frame, state.name);
    faults.insert(faults.end(), rowFaults.begin(), rowFaults.end());
    for (const std::string& line : faults) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(States, ScreenLayout, testing::ValuesIn(States()), CaseName{});

}  // namespace
