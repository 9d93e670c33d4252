/*
 * Plays the game by stepping the engine one frame at a time, with at most one click queued before
 * a step. Nearly every act goes through ClickFrame, which aims at a path, steps through Frame and
 * then checks the click; Frame alone drives the engine and turns a caught signal into Interrupted.
 * Each act stops at its first step that is not Done, leaving the reason for a failure in _fault. A
 * run goes through PlayMenu, PressPlay, repeated RunFrame calls, WaitForEndWindow and PressReturn,
 * in that order.
 */
#include "commands/simulated_player.h"

#include <fmt/format.h>

#include <optional>
#include <ostream>

#include "commands/interrupt_signals.h"
#include "commands/ui_click.h"
#include "platform/core/game_object.h"
#include "platform/log/log_capture.h"
#include "platform/ui/ui_element.h"
#include "progression/upgrades_manager.h"
#include "ui/game_ui_controller.h"
#include "ui/ui_manager.h"
#include "ui/upgrades_chapters_ui_manager.h"

namespace {

constexpr const char* kMenu = "MenuPart/";
constexpr const char* kHud = "GamePart/";

// The parentheses build a std::string first; part and the literal are both char pointers, which
// cannot be added to each other.
std::string TabPath(const char* part, UpgradeChapterType chapter) {
    return part + ("ChapterTab_" + ToString(chapter));
}

std::string BuyPath(const char* part, UpgradeType upgrade) {
    return part + ("UpgradeButton_" + ToString(upgrade));
}

// Empty without a manager as well as without a selection. An empty value equals no chapter, so
// callers then click a tab.
std::optional<UpgradeChapterType> SelectedChapter() {
    const UpgradesChaptersUIManager* chapters = UpgradesChaptersUIManager::instance;
    return chapters ? chapters->SelectedChapter() : std::nullopt;
}

// A player taps a row once it is in view, not while the block slides in.
bool IsInView(platform::Scene& scene, const std::string& path) {
    // Inactive matches are skipped; the first active one decides.
    for (const platform::UiElement* element : FindScreenElements(scene, path)) {
        if (element->gameObject().activeInHierarchy()) return IsWhollyOnScreen(*element);
    }
    // Absent: the click reports it.
    return true;
}

// A missing manager or window counts as not shown, so WaitForEndWindow runs into its limit and
// reports a fault.
bool IsEndWindowShown() {
    const UIManager* ui = UIManager::instance;
    const platform::GameObject* window = ui ? ui->losePart.Get() : nullptr;
    return window && window->activeInHierarchy();
}

}  // namespace

SimulatedPlayer::SimulatedPlayer(platform::Engine& engine, platform::HeadlessDriver& driver,
                                 std::ostream& errors)
    : _engine(engine), _driver(driver), _errors(errors) {}

PlayStep SimulatedPlayer::Frame() {
    // The signal is looked at after the step, so the frame it arrives in is still played whole.
    _driver.StepFrames(1);
    return InterruptSignals::Caught() == 0 ? PlayStep::Done : PlayStep::Interrupted;
}

PlayStep SimulatedPlayer::ClickFrame(const std::string& path) {
    platform::Scene& scene = _engine.scene();
    // Queued before the step, because that frame handles it, and judged only after it. A click
    // that cannot be aimed costs no frame, and an interrupted one returns before it is judged,
    // leaving _fault alone.
    UiClick click(scene, path);
    if (click.aimed()) {
        click.Queue(scene.input());
        if (Frame() == PlayStep::Interrupted) return PlayStep::Interrupted;
        if (click.Landed()) return PlayStep::Done;
    }
    _fault = fmt::format("click {}: {}", path, click.reason());
    return PlayStep::Fault;
}

// A tab click that leaves another chapter selected would be clicked again
// every frame; it is a fault of the panel.
PlayStep SimulatedPlayer::ClickTab(const char* part, UpgradeChapterType chapter) {
    const std::string path = TabPath(part, chapter);
    const PlayStep step = ClickFrame(path);
    // A step that already failed keeps ClickFrame's own reason.
    if (step != PlayStep::Done || SelectedChapter() == chapter) return step;
    _fault = fmt::format("click {}: the tab did not select its chapter", path);
    return PlayStep::Fault;
}

PlayStep SimulatedPlayer::PlayMenu(int run, bool greedy, int& purchases) {
    purchases = 0;
    if (greedy) {
        if (PlayStep step = ClickFrame("MenuTab_PermanentUpgrades"); step != PlayStep::Done)
            return step;
        GreedyPolicy permanent(true);
        // The policy is asked again on each pass. If its choice lies in another chapter, one pass
        // clicks the tab and the next buys, so two purchases there take three frames.
        while (const UpgradeSO* choice = permanent.ChooseAffordable()) {
            // Tested before the click, so exactly kMaxMenuPurchases can be bought; tab clicks do
            // not count. The break still leads back to the main section.
            if (purchases == kMaxMenuPurchases) {
                _errors << "zuva simulate: run " << run
                        << ": stopped buying permanent upgrades after " << kMaxMenuPurchases
                        << " purchases in the menu (one a frame); the cheapest is still "
                           "affordable\n";
                break;
            }
            PlayStep step = PlayStep::Done;
            if (SelectedChapter() != choice->upgradeChapterType) {
                step = ClickTab(kMenu, choice->upgradeChapterType);
            } else {
                step = ClickFrame(BuyPath(kMenu, choice->upgradeType));
                if (step == PlayStep::Done) ++purchases;
            }
            if (step != PlayStep::Done) return step;
        }
        return ClickFrame("MenuTab_Main");
    }
    return PlayStep::Done;
}

PlayStep SimulatedPlayer::PressPlay() { return ClickFrame("PlayButton"); }

PlayStep SimulatedPlayer::RunFrame(GreedyPolicy* runSide, bool& bought) {
    bought = false;
    const GameUIController* hud = GameUIController::instance;
    const UpgradesManager* upgrades = UpgradesManager::instance;
    // The empty check also guards the front() call below.
    if (!runSide || !hud || !upgrades || upgrades->UpgradesChapters().empty()) return Frame();
    // Any tab opens the block; the first, where a thumb finds it.
    if (!hud->isUpgradesOpen())
        return ClickTab(kHud, upgrades->UpgradesChapters().front().upgradeChapterType);
    // Chosen afresh each frame, so the choice may change between the tab click and the purchase.
    // From a closed block, a purchase in a chapter other than the first takes at least three
    // calls: open, tab, buy.
    const UpgradeSO* choice = runSide->ChooseAffordable();
    if (!choice) return Frame();
    if (SelectedChapter() != choice->upgradeChapterType)
        return ClickTab(kHud, choice->upgradeChapterType);
    const std::string path = BuyPath(kHud, choice->upgradeType);
    if (!IsInView(_engine.scene(), path)) return Frame();
    const PlayStep step = ClickFrame(path);
    bought = step == PlayStep::Done;
    return step;
}

PlayStep SimulatedPlayer::WaitForEndWindow() {
    // Tested before stepping, so a window already open costs no frame. The fault comes after
    // exactly 600 steps without it, 10 s at 1/60 s each.
    for (int frames = 0; !IsEndWindowShown(); ++frames) {
        if (frames == kMaxEndWindowFrames) {
            _fault = fmt::format(
                "the end-of-run window (LosePart) was not shown {} frames after the end of "
                "the run",
                kMaxEndWindowFrames);
            return PlayStep::Fault;
        }
        if (Frame() == PlayStep::Interrupted) return PlayStep::Interrupted;
    }
    return PlayStep::Done;
}

PlayStep SimulatedPlayer::PressReturn() {
    // Both the count and the log capture must precede the click: an unchanged count is what
    // reveals the failed save, and the capture has to be running when its error is logged.
    const int scenesBefore = _engine.scenesBuilt();
    const platform::LogCapture log;
    const PlayStep step = ClickFrame("LosePart/ReturnButton");
    if (step != PlayStep::Done) return step;
    if (_engine.scenesBuilt() == scenesBefore) {
        // The window stays after a failed save; the first error says why.
        _fault.clear();
        for (const platform::LogRecord& line : log.Lines()) {
            if (line.level == platform::LogLevel::Error) {
                _fault = line.text;
                break;
            }
        }
        if (_fault.empty()) _fault = "the save failed";
        return PlayStep::NotSaved;
    }
    return Frame();  // the new menu's first frame
}
