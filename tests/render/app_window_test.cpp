// The window's loop over the real game: lifecycle events save and stop or
// quit at once, a tap counts once, Escape closes the settings, the surface
// follows the window. Runs under a display (Xvfb in the test command).

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "commands/script/script_state.h"
#include "commands/ui_click.h"
#include "commands/window/window_command_table.h"
#include "commands/window/windowed_game.h"
#include "common/case_name.h"
#include "common/temp_folder.h"
#include "platform/app/surface_service.h"
#include "platform/app/window_loop.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/io/atomic_file.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// Opens a real game in a small window with its own data folder, and drives it one step at a time.
// Events go in through SDL's queue, and results are read from the save file, the loop's flags and
// the scene.
class WindowedGameTest : public testing::Test {
protected:
    void SetUp() override {
        WindowedGameSettings settings;
        settings.window.width = 270;
        settings.window.height = 480;
        settings.game.dataDir = folder.Path().string();
        std::ostringstream errors;
        int status = 0;
        game = WindowedGame::Open(RealAssets(), settings, errors, status);
        ASSERT_TRUE(game) << errors.str();
        // The loop is built from the game's engine and window, so it has to be created after the
        // game and released before it.
        loop = std::make_unique<platform::WindowLoop>(game->engine(), game->window());
        loop->onBack = [this] { CloseSettingsWindow(game->engine().scene()); };
        // One frame before the test body, so that the tests find a scene that has already run.
        ASSERT_TRUE(loop->StepFrame());
        // The new player's first save comes at the first background; start
        // without one to see it appear.
        fs::remove(SaveFile());
    }

    void TearDown() override {
        // The loop goes first because it works on the engine and window that the game owns.
        loop.reset();
        game.reset();
    }

    fs::path SaveFile() const { return folder / "general.json"; }
    // Counts the frames the engine has run, which shows whether a step really advanced the game or
    // only handled events.
    std::int64_t EngineFrames() { return game->engine().clock().frameCount; }

    // A failed assertion here leaves only this helper; the calling test goes on.
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(loop->StepFrame());
    }

    void PushWindowEvent(Uint8 which) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = which;
        event.window.windowID = SDL_GetWindowID(game->window().handle());
        // SDL_PushEvent runs the event filter before it returns, so what the filter does, such as
        // saving, can be checked straight after this call without a step of the loop.
        SDL_PushEvent(&event);
    }

    static void PushEvent(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }

    // The button's centre, in the window's points.
    SDL_Point WindowPointOf(const char* name) {
        // The at(0) throws if the element is not on screen, so a wrong name stops the test here.
        // The rectangle is read at the time of the call; ask again after the layout changes.
        platform::UiElement* element = FindScreenElements(game->engine().scene(), name).at(0);
        const platform::Vec2 point = DrawableToWindow(element->ScreenRect().Center());
        return SDL_Point{static_cast<int>(point.x), static_cast<int>(point.y)};
    }

    // A point of the drawable in the window's points (a high-DPI window has
    // more pixels than points).
    platform::Vec2 DrawableToWindow(platform::Vec2 at) const {
        int windowWidth = 0;
        int windowHeight = 0;
        int drawWidth = 0;
        int drawHeight = 0;
        game->window().WindowSize(windowWidth, windowHeight);
        game->window().DrawableSize(drawWidth, drawHeight);
        // With a window 270 points wide and a drawable of 540 pixels, x = 100 becomes 50. When
        // both sizes are equal the point stays as it is.
        return platform::Vec2{
            at.x * static_cast<float>(windowWidth) / static_cast<float>(drawWidth),
            at.y * static_cast<float>(windowHeight) / static_cast<float>(drawHeight)};
    }

    // One edge of a tap at a point of the drawable, by the left mouse button
    // or a finger (phones give the next touch the same id again).
    void PushPointer(bool finger, bool down, platform::Vec2 at) {
        int drawWidth = 0;
        int drawHeight = 0;
        game->window().DrawableSize(drawWidth, drawHeight);
        SDL_Event event{};
        // SDL gives touches as fractions of the window from 0 to 1, but mouse positions in window
        // points, so the same spot is converted differently for the two.
        if (finger) {
            event.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
            // The ids are the same for press and release, so the two edges belong to one finger.
            event.tfinger.touchId = 1;
            event.tfinger.fingerId = 0;
            event.tfinger.x = at.x / static_cast<float>(drawWidth);
            event.tfinger.y = at.y / static_cast<float>(drawHeight);
        } else {
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            const platform::Vec2 point = DrawableToWindow(at);
            event.button.x = static_cast<int>(point.x);
            event.button.y = static_cast<int>(point.y);
        }
        SDL_PushEvent(&event);
    }

    // Declared first and so destroyed last: the data folder is still there while the loop and the
    // game close.
    TempFolder folder;
    std::unique_ptr<WindowedGame> game;
    std::unique_ptr<platform::WindowLoop> loop;
};

// One event that moves the app to the background or ends it. For types other than SDL_WINDOWEVENT
// the second field is 0 and is not read.
struct LifecycleCase {
    const char* name;
    Uint32 type;        // an SDL event type
    Uint8 windowEvent;  // for SDL_WINDOWEVENT
};

void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class GoingToTheBackground : public WindowedGameTest,
                             public testing::WithParamInterface<LifecycleCase> {};

TEST_P(GoingToTheBackground, SavesAtOnceAndStopsFramesUntilRestored) {
    StepFrames(5);
    // No save after five ordinary frames, so the file found below must come from the event.
    ASSERT_FALSE(fs::exists(SaveFile()));
    if (GetParam().type == SDL_WINDOWEVENT) {
        PushWindowEvent(GetParam().windowEvent);
    } else {
        PushEvent(GetParam().type);
    }
    // Saved in the filter, before the loop reads its queue.
    EXPECT_TRUE(fs::exists(SaveFile()));
    EXPECT_TRUE(loop->inBackground());

    // In the background Step still returns true, because the program goes on, but the frame count
    // stands still.
    const std::int64_t frames = EngineFrames();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(loop->Step());
    EXPECT_EQ(EngineFrames(), frames);

    // The same restore event ends all four cases, including those begun by an app event. It takes
    // effect as it is pushed, so the flag is checked before the next step.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(loop->inBackground());
    StepFrames(2);
    EXPECT_EQ(EngineFrames(), frames + 2);
    // The time away is no frame: the game does not leap ahead.
    EXPECT_LT(game->engine().clock().realDeltaTime, 0.25);
}

INSTANTIATE_TEST_SUITE_P(
    Events, GoingToTheBackground,
    testing::Values(LifecycleCase{"Minimized", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
                    LifecycleCase{"Hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN},
                    LifecycleCase{"WillEnterBackground", SDL_APP_WILLENTERBACKGROUND, 0},
                    LifecycleCase{"DidEnterBackground", SDL_APP_DIDENTERBACKGROUND, 0}),
    CaseName());

class Quitting : public WindowedGameTest, public testing::WithParamInterface<LifecycleCase> {};

TEST_P(Quitting, SavesAndEndsTheLoop) {
    StepFrames(3);
    if (GetParam().type == SDL_WINDOWEVENT) {
        PushWindowEvent(GetParam().windowEvent);
    } else {
        PushEvent(GetParam().type);
    }
    // The save and the quit flag are both set while the event is pushed; the loop has not stepped
    // yet. An empty error list means that the save succeeded.
    EXPECT_TRUE(fs::exists(SaveFile()));
    EXPECT_TRUE(loop->quit());
    EXPECT_TRUE(loop->quitErrors().empty());
    const std::int64_t frames = EngineFrames();
    // False tells the caller to stop, and the unchanged count shows that no further frame runs on
    // the way out.
    EXPECT_FALSE(loop->Step());
    EXPECT_EQ(EngineFrames(), frames);
}

INSTANTIATE_TEST_SUITE_P(Events, Quitting,
                         testing::Values(LifecycleCase{"WindowClosed", SDL_WINDOWEVENT,
                                                       SDL_WINDOWEVENT_CLOSE},
                                         LifecycleCase{"Quit", SDL_QUIT, 0},
                                         LifecycleCase{"Terminating", SDL_APP_TERMINATING, 0}),
                         CaseName());

TEST_F(WindowedGameTest, QuittingFromTheBackgroundKeepsItsSave) {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(fs::exists(SaveFile()));
    // Here the request to end comes through the callback that the loop asks, not as an SDL event,
    // and it must be noticed even while no frames run. The save from minimizing has to survive it.
    loop->stopRequested = [] { return true; };
    EXPECT_FALSE(loop->Step());
    EXPECT_TRUE(loop->quit());
    EXPECT_TRUE(fs::exists(SaveFile()));
}

TEST_F(WindowedGameTest, AQuitWhoseSaveFailsKeepsTheReason) {
    // Makes the atomic file write fail at its Write step. It is a named local, so it is still in
    // place when the quit event triggers the save.
    const platform::AtomicWriteFault fault(platform::AtomicWriteStep::Write);
    PushEvent(SDL_QUIT);
    // The failed save does not hold up the quit; its reason is kept for the caller to read.
    EXPECT_TRUE(loop->quit());
    EXPECT_THAT(loop->quitErrors(), testing::Contains(testing::HasSubstr("general.json")));
}

// Stands outside the fixture, whose SetUp needs a game that opens. Failure is reported three ways:
// a null game, a status of 1 and the text in errors.
TEST(WindowedGameOpen, AMissingFontIsOneLineBeforeAnythingIsWritten) {
    const TempFolder folder;
    WindowedGameSettings settings;
    settings.window.width = 128;
    settings.window.height = 128;
    // A subfolder that does not exist yet. Were it created before the font is checked, the last
    // expectation would find it.
    settings.game.dataDir = (folder / "data").string();
    settings.fontFile = folder / "NoSuchFont.ttf";
    std::ostringstream errors;
    int status = 0;
    EXPECT_EQ(WindowedGame::Open(RealAssets(), settings, errors, status), nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors.str(), "zuva: the font " + settings.fontFile.string() +
                                " is missing (Debian package fonts-dejavu-core)\n");
    EXPECT_TRUE(folder.Entries().empty());
}

// One tap with what SDL makes of it: a touch brings synthetic mouse events,
// a mouse click synthetic touches. Either way the button clicks once.
struct TapCase {
    const char* name;
    bool finger;
    // SDL sends a touch's synthetic mouse event before the touch itself.
    bool mouseFirst;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// Covers a real finger and a real mouse, each with its synthetic partner arriving before or after
// it.
class OneTap : public WindowedGameTest, public testing::WithParamInterface<TapCase> {};

TEST_P(OneTap, ClicksTheButtonOnce) {
    const SDL_Point at = WindowPointOf("SettingsButton");
    platform::UiElement* element =
        FindScreenElements(game->engine().scene(), "SettingsButton").at(0);
    // Declared before the subscription, which refers to it, so the counter outlives the handler.
    int clicks = 0;
    const platform::Subscription counted = platform::Subscribe(
        element->gameObject().GetComponent<platform::UiButton>()->onClick, [&clicks] { ++clicks; });

    int drawWidth = 0;
    int drawHeight = 0;
    game->window().DrawableSize(drawWidth, drawHeight);
    const platform::Vec2 centre = element->ScreenRect().Center();
    const auto finger = [&](Uint32 type, SDL_TouchID touch) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = touch;
        // The same id in press and release, so SDL's two finger events form one tap.
        event.tfinger.fingerId = 7;
        event.tfinger.x = centre.x / static_cast<float>(drawWidth);
        event.tfinger.y = centre.y / static_cast<float>(drawHeight);
        SDL_PushEvent(&event);
    };
    const auto mouse = [&](Uint32 type, Uint32 which) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = at.x;
        event.button.y = at.y;
        SDL_PushEvent(&event);
    };
    // SDL marks the copies by their source id: SDL_TOUCH_MOUSEID on mouse events made from a
    // touch, SDL_MOUSE_TOUCHID on touches made from a mouse. One of the two devices gets a real id
    // and the other gets the mark, which is what lets the loop tell them apart.
    const SDL_TouchID touchId = GetParam().finger ? 1 : SDL_MOUSE_TOUCHID;
    const Uint32 mouseId = GetParam().finger ? SDL_TOUCH_MOUSEID : 0;
    // Four events make up the tap: both presses, then both releases, with mouseFirst choosing the
    // order within each pair.
    for (const bool down : {true, false}) {
        const Uint32 fingerType = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        const Uint32 mouseType = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        if (GetParam().mouseFirst) mouse(mouseType, mouseId);
        finger(fingerType, touchId);
        if (!GetParam().mouseFirst) mouse(mouseType, mouseId);
    }
    StepFrames(2);
    // Two clicks would mean that the copy was counted as well, none that the real input was
    // dropped with it.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(IsScreenShown(game->engine().scene(), "settings"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, OneTap,
                         testing::Values(TapCase{"FingerThenSyntheticMouse", true, false},
                                         TapCase{"SyntheticMouseThenFinger", true, true},
                                         TapCase{"MouseThenSyntheticTouch", false, false},
                                         TapCase{"SyntheticTouchThenMouse", false, true}),
                         CaseName());

// A press the background cuts short: its release comes while the game is
// away, where events are dropped. The first tap after the return must count.
struct HeldCase {
    const char* name;
    bool finger;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

// Holds a press across a minimize and restore. A pointer still thought to be down afterwards could
// swallow the next tap.
class HeldIntoTheBackground : public WindowedGameTest,
                              public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldIntoTheBackground, TheFirstTapAfterTheReturnClicks) {
    const bool finger = GetParam().finger;
    int drawWidth = 0;
    int drawHeight = 0;
    game->window().DrawableSize(drawWidth, drawHeight);
    // Open ground at the left of the menu: no button takes the press.
    const platform::Vec2 ground{0.1f * static_cast<float>(drawWidth),
                                0.5f * static_cast<float>(drawHeight)};
    PushPointer(finger, true, ground);
    // One frame, so that the game has taken the press before it goes to the background.
    StepFrames(1);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(loop->inBackground());
    PushPointer(finger, false, ground);
    // This step takes the release out of the queue while the game is away, so the scene does not
    // get it.
    EXPECT_TRUE(loop->Step());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_FALSE(loop->inBackground());

    // Looked up after the return, so that the tap uses the button's current place.
    const platform::Vec2 settings =
        FindScreenElements(game->engine().scene(), "SettingsButton").at(0)->ScreenRect().Center();
    // Uses the same button or finger id as the press that was cut short, which is the case where
    // leftover state would do harm. Both edges are queued before a frame runs.
    PushPointer(finger, true, settings);
    PushPointer(finger, false, settings);
    StepFrames(2);
    EXPECT_TRUE(IsScreenShown(game->engine().scene(), "settings"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, HeldIntoTheBackground,
                         testing::Values(HeldCase{"Mouse", false}, HeldCase{"Finger", true}),
                         CaseName());

TEST_F(WindowedGameTest, EscapeClosesTheSettingsWindowOnly) {
    const auto escape = [] {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.state = SDL_PRESSED;
        SDL_PushEvent(&event);
    };
    // Nothing to close in the menu.
    escape();
    // Escape in the menu must neither leave it nor quit: StepFrames also asserts that each frame
    // ran.
    StepFrames(3);
    EXPECT_TRUE(IsScreenShown(game->engine().scene(), "menu"));

    // This click goes straight to the scene's input and not through SDL, so the test depends on
    // Escape alone for its window events. The aim must have succeeded before the click is queued.
    UiClick open(game->engine().scene(), "SettingsButton");
    ASSERT_TRUE(open.aimed()) << open.reason();
    open.Queue(game->engine().scene().input());
    StepFrames(2);
    ASSERT_TRUE(IsScreenShown(game->engine().scene(), "settings"));

    escape();
    // More frames than the opening was given, which leaves the window time to close. The menu must
    // still be shown beneath it.
    StepFrames(60);
    EXPECT_FALSE(IsScreenShown(game->engine().scene(), "settings"));
    EXPECT_TRUE(IsScreenShown(game->engine().scene(), "menu"));
}

TEST_F(WindowedGameTest, TheSceneFollowsTheDrawableSize) {
    SDL_SetWindowSize(game->window().handle(), 400, 500);
    int width = 0;
    int height = 0;
    // The window system may apply a new size later than the call, so up to 100 frames are given
    // for it to arrive.
    for (int i = 0; i < 100 && width != 400; ++i) {
        StepFrames(1);
        game->window().DrawableSize(width, height);
    }
    // The size was read after the last frame, so one more frame lets the scene take it over.
    StepFrames(1);
    // Compared with the size measured and not with 400 by 500, so that the check holds for
    // whatever drawable the window really got. The interface, the camera and the surface service
    // must all agree with it.
    const platform::Vec2 surface =
        game->engine().scene().Service<platform::UiSystem>().surfaceSize();
    EXPECT_EQ(surface, (platform::Vec2{static_cast<float>(width), static_cast<float>(height)}));
    ASSERT_NE(platform::Camera::main, nullptr);
    EXPECT_EQ(platform::Camera::main->pixelWidth(), width);
    EXPECT_EQ(platform::Camera::main->pixelHeight(), height);
    EXPECT_EQ(game->engine().Service<platform::SurfaceService>().width(), width);
}

}  // namespace
