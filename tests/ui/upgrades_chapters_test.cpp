// The chapter tabs: what taps raise in both panel modes, the selection the
// listeners see, the tabs' looks, and a selected tab that is destroyed.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "panel_fixture.h"
#include "platform/ui/ui_canvas_group.h"

namespace {

using panel_test::PanelTest;

// The events of the chapter manager as text, with the selection each
// listener sees at that moment: "changed Defense (seen Combat)".
class EventLog {
public:
    // The callbacks capture this log and the manager by reference, so the log must stay where it
    // was built and the manager must outlive the subscriptions. Tests create it after Start, when
    // the manager's instance exists.
    explicit EventLog(UpgradesChaptersUIManager& chapters)
        : _first(platform::Subscribe(chapters.firstChapterSelected,
                                     [this, &chapters] { Add("first", chapters); })),
          _changed(platform::Subscribe(chapters.chapterChanged,
                                       [this, &chapters](UpgradeChapterType type) {
                                           Add("changed " + ToString(type), chapters);
                                       })),
          _deselected(platform::Subscribe(chapters.allChaptersDeselected,
                                          [this, &chapters] { Add("deselected", chapters); })) {}

    // What was raised since the last Take.
    std::vector<std::string> Take() { return std::exchange(_lines, {}); }

private:
    // The selection is read inside the callback, which records whether an event is raised before
    // or after the selection moves.
    void Add(const std::string& what, const UpgradesChaptersUIManager& chapters) {
        const std::optional<UpgradeChapterType> seen = chapters.SelectedChapter();
        _lines.push_back(what + " (seen " + (seen ? ToString(*seen) : "none") + ")");
    }

    // Declared before the subscriptions, so it is built before a callback can run and destroyed
    // after they are.
    std::vector<std::string> _lines;
    platform::Subscription _first;
    platform::Subscription _changed;
    platform::Subscription _deselected;
};

struct Step {
    // The chapter tab tapped; nullptr: the set-up itself.
    const char* tap;
    // Compared exactly and in order; an empty list means the step must raise nothing.
    std::vector<std::string> events;
    const char* selectedAfter;  // a chapter type name, or "none"
};

// The two flags go straight to SetupChapters. Each case opens with the set-up step, so that the
// tabs stand in the case's mode before the first tap.
struct TabCase {
    const char* name;
    bool needSelectFirst;
    bool canDeselectAllChapters;
    std::vector<Step> steps;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

// A change is raised while the old selection still stands, but a deselection only after it is
// cleared. In the first case, tapping Defense after Combat gives "changed Defense (seen Combat)",
// and tapping Defense again gives "deselected (seen none)". The "first" event is not a one-time
// event: it comes whenever a tab is chosen from no selection, so the last Combat tap raises it
// again.
const TabCase kTabCases[] = {
    {"Hud_TapA_TapB_TapB_TapA",
     false,
     true,
     {
         {nullptr, {}, "none"},
         {"Combat", {"first (seen none)", "changed Combat (seen none)"}, "Combat"},
         {"Defense", {"changed Defense (seen Combat)"}, "Defense"},
         {"Defense", {"deselected (seen none)"}, "none"},
         {"Combat", {"first (seen none)", "changed Combat (seen none)"}, "Combat"},
     }},
    {"Hud_TapTheSameTabTwiceOpensAndCloses",
     false,
     true,
     {
         {nullptr, {}, "none"},
         {"ExperienceGain",
          {"first (seen none)", "changed ExperienceGain (seen none)"},
          "ExperienceGain"},
         {"ExperienceGain", {"deselected (seen none)"}, "none"},
     }},
    {"Menu_SetUpSelectsFirst_TappingSelectedDoesNothing",
     true,
     false,
     {
         {nullptr, {"first (seen none)", "changed Combat (seen none)"}, "Combat"},
         {"Combat", {}, "Combat"},
         {"Defense", {"changed Defense (seen Combat)"}, "Defense"},
         {"Defense", {}, "Defense"},
         {"Combat", {"changed Combat (seen Defense)"}, "Combat"},
     }},
};

class ChapterTabs : public PanelTest, public testing::WithParamInterface<TabCase> {};

TEST_P(ChapterTabs, TapsRaiseTheEventsOfTheMode) {
    const TabCase& c = GetParam();
    Start();
    // Subscribed before the set-up step, since in the menu mode the set-up itself selects a
    // chapter and raises events.
    EventLog log(chapters());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE(testing::Message()
                     << "step " << i << ": " << (step.tap ? step.tap : "set-up"));
        if (step.tap == nullptr) {
            chapters().SetupChapters(tabsHolder(), c.needSelectFirst, c.canDeselectAllChapters);
            // One frame for the tab bar to lay the new tabs out.
            game.StepFrames(1);
        } else {
            TapButton(std::string("ChapterTab_") + step.tap);
        }
        // Take empties the log, so each step is compared with its own events only.
        EXPECT_EQ(log.Take(), step.events);
        const std::optional<UpgradeChapterType> selected = chapters().SelectedChapter();
        // The conditional yields a std::string, so this compares text and not pointers.
        EXPECT_EQ(selected ? ToString(*selected) : "none", step.selectedAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ChapterTabs, testing::ValuesIn(kTabCases), CaseName{});

class ChapterTabLooks : public PanelTest {};

TEST_F(ChapterTabLooks, TheSelectedTabFadesInAndTheOthersOut) {
    Start();
    chapters().SetupChapters(tabsHolder(), true, false);
    const auto alphaOf = [this](const char* tab) {
        return platform::FindUi<platform::UiCanvasGroup>(scene(), tab)->alpha();
    };
    // 0.2 s of fade and a frame to spare.
    game.StepFrames(13);
    // At 60 frames a second the fade takes 12 frames, so the 13 stepped are enough. Tabs that are
    // not selected rest at 0.4, not at 0.
    EXPECT_FLOAT_EQ(alphaOf("ChapterTab_Combat"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf("ChapterTab_Defense"), 0.4f);
    EXPECT_FLOAT_EQ(alphaOf("ChapterTab_ExperienceGain"), 0.4f);

    TapButton("ChapterTab_Defense");
    // TapButton has already stepped one frame, so five more put the check about halfway through
    // the 12-frame fade. The eight that follow make 14, past its end.
    game.StepFrames(5);
    EXPECT_GT(alphaOf("ChapterTab_Defense"), 0.4f) << "under way";
    EXPECT_LT(alphaOf("ChapterTab_Defense"), 1.0f) << "under way";
    game.StepFrames(8);
    EXPECT_FLOAT_EQ(alphaOf("ChapterTab_Combat"), 0.4f);
    EXPECT_FLOAT_EQ(alphaOf("ChapterTab_Defense"), 1.0f);
}

TEST_F(ChapterTabLooks, TabsAreBuiltInTabOrderAndRebuildingReplacesThem) {
    Start();
    // Selects Combat, so that the empty selection checked at the end shows a cleared choice and
    // not one that was never made.
    chapters().SetupChapters(tabsHolder(), true, false);
    chapters().SetupChapters(tabsHolder(), false, true);
    std::vector<std::string> standing;
    for (platform::Transform* child : tabsHolder().transform().children()) {
        // No frame runs between the two set-ups, so destroyed tabs are skipped in case they are
        // still children of the holder.
        if (!child->gameObject().IsDestroyed()) standing.push_back(child->gameObject().name());
    }
    EXPECT_EQ(standing, (std::vector<std::string>{"ChapterTab_Combat", "ChapterTab_Defense",
                                                  "ChapterTab_ExperienceGain"}));
    EXPECT_EQ(chapters().SelectedChapter(), std::nullopt) << "a rebuild clears the selection";
}

// A selected tab destroyed with its holder (a menu section closed) is no
// selection: the next tap on a new tab starts afresh.
TEST_F(ChapterTabLooks, ADestroyedSelectedTabCountsAsNone) {
    Start();
    chapters().SetupChapters(tabsHolder(), false, true);
    game.StepFrames(1);
    TapButton("ChapterTab_Defense");
    ASSERT_EQ(chapters().SelectedChapter(), UpgradeChapterType::Defense);
    // Tabs stand in tab order, so index 1 is Defense, the selected one. The selection must read as
    // none at once, before a frame runs.
    scene().Destroy(chapters().chapterItems()[1]->gameObject());
    EXPECT_EQ(chapters().SelectedChapter(), std::nullopt);
    // The tab bar closes the gap before the next tap.
    game.StepFrames(1);

    // Created only now, so the events of the Defense tap are not in it. Had the dead tab still
    // counted, the Combat tap would give "changed Combat (seen Defense)" without "first".
    EventLog log(chapters());
    TapButton("ChapterTab_Combat");
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"first (seen none)", "changed Combat (seen none)"}));
}

TEST_F(ChapterTabLooks, ACatalogueWithoutChaptersSelectsNothingAndSaysSo) {
    // Built by hand because the Catalogue helper adds all three chapters. The pointer is not null,
    // so Start puts this empty catalogue in place of the authored one.
    auto catalogue = std::make_shared<UpgradeCatalogue>();
    Start(catalogue);
    EventLog log(chapters());
    // Asks for the first chapter to be selected where there is none: no event may be raised, and
    // the log must hold the error line.
    chapters().SetupChapters(tabsHolder(), true, false);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(game.log.Contains(platform::LogLevel::Error,
                                  "The upgrade catalogue has no chapter to select"));
}

}  // namespace
