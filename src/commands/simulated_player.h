#pragma once
// SimulatedPlayer: how `zuva simulate` plays through the screens. Every act
// is a click on a named button through the UI hit test (UiClick), at most
// one a frame, as a player's thumb makes them: play in the menu, the upgrade
// block's tabs and buy buttons in a run, the return button of the end-of-run
// window, and, for the greedy player, the permanent-upgrades section.
//
// A click that cannot be made (the button absent, hidden, covered or
// disabled) or that did not click is a fault of the game or of the policy:
// the step says Fault and fault() names the element and the reason.
//
// Reads the game through the managers' instances afresh at every call,
// since leaving a run rebuilds the scene.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "commands/greedy_policy.h"
#include "platform/core/engine.h"
#include "platform/time/headless_driver.h"

enum class PlayStep {
    Done,
    // A click failed; fault() says which and why.
    Fault,
    // Leaving the end-of-run window found the save failed; fault() holds its reason.
    NotSaved,
    // A signal came while a frame was stepped.
    Interrupted,
};

class SimulatedPlayer {
public:
    // A menu buys one permanent level a frame, as one click a frame would;
    // this many in one visit (a minute of clicks) means a price that never
    // rises out of reach, and the run starts anyway.
    static constexpr int kMaxMenuPurchases = 3600;
    // The end-of-run window opens 2 s (120 frames) after the death; five
    // times that without it means it never will.
    static constexpr int kMaxEndWindowFrames = 600;

    SimulatedPlayer(platform::Engine& engine, platform::HeadlessDriver& driver,
                    std::ostream& errors);

    // The menu before run `run`: the greedy player opens the permanent
    // upgrades, buys the cheapest affordable one a click a frame (at most
    // kMaxMenuPurchases, said on errors), and goes back to the main section.
    // Others do nothing here.
    PlayStep PlayMenu(int run, bool greedy, int& purchases);
    // Presses play; the level starts in the frame of that click.
    PlayStep PressPlay();
    // One frame of a run. The greedy player (runSide set) first opens the
    // upgrade block, then clicks toward its choice: the chapter tab when
    // another is selected (never the selected one, which would close the
    // block), else the row's buy button; bought tells whether it clicked one.
    PlayStep RunFrame(GreedyPolicy* runSide, bool& bought);
    // After the death: steps frames until the end-of-run window is shown.
    PlayStep WaitForEndWindow();
    // Presses its return button: Done once the scene is rebuilt for the menu
    // and the new menu's first frame has run; NotSaved when the save failed
    // (the window stays).
    PlayStep PressReturn();

    const std::string& fault() const { return _fault; }

private:
    // One frame with a click on the button at path queued for it.
    PlayStep ClickFrame(const std::string& path);
    PlayStep Frame();
    // A chapter tab's click, which must leave its chapter selected.
    PlayStep ClickTab(const char* part, UpgradeChapterType chapter);

    platform::Engine& _engine;
    platform::HeadlessDriver& _driver;
    std::ostream& _errors;
    std::string _fault;
};
