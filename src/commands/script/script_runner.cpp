/*
 * Plays one parsed script line against the live engine and reports how it ended. Run picks the
 * handler by verb; input is queued first and then applied by stepping a frame through Frame, while
 * wait and until keep stepping until the game clock or a condition is satisfied. until, expect and
 * state look at the game through BuildScriptState. A false from Frame ends the line as
 * Interrupted, and a failing handler fills in reason. Frame may rebuild the scene, so pointers to
 * the scene and its managers have to be fetched again after it.
 */
#include "commands/script/script_runner.h"

#include <cmath>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "commands/interrupt_signals.h"
#include "commands/script/script_state.h"
#include "commands/script/state_check.h"
#include "commands/ui_click.h"
#include "effects/effects_manager.h"
#include "effects/gold_coin.h"
#include "platform/ads/local_ad_service.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/io/json_write.h"
#include "platform/log/log_capture.h"
#include "platform/time/time.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_system.h"

namespace {

platform::UiCanvas* FirstScreenCanvas(platform::Scene& scene) {
    const platform::UiSystem* ui = scene.FindService<platform::UiSystem>();
    if (!ui) return nullptr;
    std::vector<platform::UiCanvas*> canvases;
    ui->Canvases(canvases);
    for (platform::UiCanvas* canvas : canvases) {
        if (canvas->mode() == platform::UiCanvasMode::Screen) return canvas;
    }
    return nullptr;
}

}  // namespace

// The step captures driver by reference, so the driver must outlive the runner. It returns true
// each time, which leaves a caught signal as the one cause of Interrupted.
ScriptRunner::ScriptRunner(platform::Engine& engine, platform::HeadlessDriver& driver,
                           std::ostream& out)
    : ScriptRunner(
          engine,
          [&driver] {
              driver.StepFrames(1);
              return true;
          },
          out) {}

ScriptRunner::ScriptRunner(platform::Engine& engine, FrameStep step, std::ostream& out)
    : _engine(engine), _step(std::move(step)), _out(out) {}

bool ScriptRunner::Frame() {
    // Read before the step, so that a rebuild during it shows as a changed count. The extra step
    // belongs to the same Frame: `frames 10` with one rebuild steps 11 frames.
    const int built = _engine.scenesBuilt();
    if (!_step()) return false;
    // A rebuilt scene (back to the menu) shows only after its first frame
    // has built its tabs and sections, as the program's first scene does.
    if (_engine.scenesBuilt() != built && !_step()) return false;
    return InterruptSignals::Caught() == 0;
}

// The input is taken from the current scene at each call, as a rebuild may have replaced it. The
// leading :: is needed because this member hides the free function of the same name.
void ScriptRunner::QueueTap(platform::Vec2 screenPoint) {
    ::QueueTap(_engine.scene().input(), screenPoint);
}

// reason must come in empty: the handlers set it on failure but do not clear it, and Quit takes a
// reason that is not empty for a failed save.
LineResult ScriptRunner::Run(const ScriptLine& line, std::string& reason) {
    switch (line.verb) {
        case ScriptVerb::Wait: return Wait(line, reason);
        case ScriptVerb::Frames:
            for (std::int64_t i = 0; i < line.frames; ++i) {
                if (!Frame()) return LineResult::Interrupted;
            }
            return LineResult::Next;
        case ScriptVerb::Until: return Until(line, reason);
        case ScriptVerb::Click: return Click(line, reason);
        case ScriptVerb::Tap: return Tap(line);
        case ScriptVerb::TapCoin: return TapCoin(reason);
        case ScriptVerb::Ad: return Ad(line);
        case ScriptVerb::Background:
        case ScriptVerb::Foreground:
            _engine.scene().input().Queue(line.verb == ScriptVerb::Background
                                              ? platform::AppEvent::Background
                                              : platform::AppEvent::Foreground);
            return Frame() ? LineResult::Next : LineResult::Interrupted;
        case ScriptVerb::Quit: return Quit(reason);
        case ScriptVerb::State:
            _out << platform::json::Dump(BuildScriptState(_engine.scene())) << '\n';
            // Flushed so that a program reading the output through a pipe gets the state before
            // the next command, which may run long.
            _out.flush();
            return LineResult::Next;
        case ScriptVerb::Expect: return Expect(line, reason);
    }
    return LineResult::Next;
}

LineResult ScriptRunner::Wait(const ScriptLine& line, std::string& reason) {
    // As a routine's wait: done in the first frame whose game time reached the end.
    const double end = platform::Time::time() + line.seconds - platform::Time::kEpsilon;
    std::int64_t stalled = 0;
    // end has kEpsilon taken off so that rounding does not cost an extra frame: at game time 10,
    // `wait 2` is done on the frame that brings the clock to 12 or a hair below. The stall counter
    // covers frames in a row, so one frame that moves the clock sets it back to 0.
    while (platform::Time::time() < end) {
        const double before = platform::Time::time();
        if (!Frame()) return LineResult::Interrupted;
        stalled = platform::Time::time() > before ? 0 : stalled + 1;
        if (stalled >= kMaxStalledFrames) {
            reason = fmt::format(
                "wait {:g}: game time has stood still for {} frames (time scale "
                "{:g}), {:g} game seconds short",
                line.seconds, stalled, platform::Time::timeScale(), end - platform::Time::time());
            return LineResult::Failed;
        }
    }
    return LineResult::Next;
}

// When the condition does not hold, seen describes the present state for the timeout message.
// error is set only when the check itself failed for a reason other than a missing key, and makes
// Until give up without waiting for the limit.
bool ScriptRunner::UntilHolds(const ScriptLine& line, std::string& seen, std::string& error) {
    platform::Scene& scene = _engine.scene();
    switch (line.until) {
        case UntilKind::Screen:
            if (IsScreenShown(scene, line.name)) return true;
            seen = "screens are " +
                   platform::json::Dump(BuildScriptState(scene, "screens")["screens"]);
            return false;
        case UntilKind::Level: {
            // Only currLevel is built, since this runs once per pass of the wait and the full
            // state would walk the whole interface each time.
            const platform::JsonValue state = BuildScriptState(scene, "currLevel");
            const platform::JsonValue& level = state["currLevel"];
            // Being past the level counts too, so `until level 3` holds at level 5. Without a
            // levels controller the value is null; is_number then keeps get from being called and
            // the wait goes on.
            if (level.is_number() && level.get<int>() >= line.level) return true;
            seen = "currLevel is " + platform::json::Dump(level);
            return false;
        }
        case UntilKind::State: {
            const platform::JsonValue state = BuildScriptState(scene, TopKey(line.check.key));
            const CheckResult result = CheckState(state, line.check);
            // A missing key may appear later (a row, a text): keep waiting.
            if (result.missing) {
                seen = result.error;
            } else {
                error = result.error;
                seen = line.check.key + " is " + result.seen;
            }
            return result.holds;
        }
    }
    return false;
}

LineResult ScriptRunner::Until(const ScriptLine& line, std::string& reason) {
    const auto condition = [&line] {
        switch (line.until) {
            case UntilKind::Screen: return "screen " + line.name;
            case UntilKind::Level: return fmt::format("level {}", line.level);
            case UntilKind::State: break;
        }
        return fmt::format("{} {} {}", line.check.key, ToString(line.check.op),
                           line.check.value.quoted ? platform::json::Dump(line.check.value.text)
                                                   : line.check.value.text);
    };
    const double start = platform::Time::time();
    std::int64_t stalled = 0;
    while (true) {
        std::string seen;
        std::string error;
        // Tested before the first frame and, after each frame, ahead of the limit. A condition
        // that is already true costs no frame, and one that comes true on the very frame that
        // reaches the limit still passes.
        if (UntilHolds(line, seen, error)) return LineResult::Next;
        if (!error.empty()) {
            reason = fmt::format("until {}: {}", condition(), error);
            return LineResult::Failed;
        }
        const double elapsed = platform::Time::time() - start;
        // Started at game time 50 with a limit of 10, this gives up once the clock reaches 60. The
        // stall count is needed beside it, because elapsed does not grow while the clock stands
        // still and the loop would not end.
        if (elapsed >= line.seconds - platform::Time::kEpsilon || stalled >= kMaxStalledFrames) {
            const std::string why =
                stalled >= kMaxStalledFrames
                    ? fmt::format("game time has stood still for {} frames (time scale {:g})",
                                  stalled, platform::Time::timeScale())
                    : fmt::format("not met after {:g} game seconds", line.seconds);
            reason = fmt::format("until {}: {}; {}", condition(), why, seen);
            return LineResult::Failed;
        }
        const double before = platform::Time::time();
        if (!Frame()) return LineResult::Interrupted;
        stalled = platform::Time::time() > before ? 0 : stalled + 1;
    }
}

LineResult ScriptRunner::Click(const ScriptLine& line, std::string& reason) {
    platform::Scene& scene = _engine.scene();
    // A shown button slid off the screen (a row of a closed upgrade block)
    // is out of a player's reach; the greedy player never aims at one.
    for (platform::UiElement* element : FindScreenElements(scene, line.name)) {
        // The first shown match decides: hidden ones are passed over, and if the shown one is on
        // the screen the click goes ahead. With no shown match the loop just ends and the outcome
        // is left to UiClick.
        if (!element->gameObject().activeInHierarchy()) continue;
        if (IsOnScreen(*element)) break;
        reason = fmt::format("click {}: the element is off the screen (at {})", line.name,
                             PointText(element->ScreenRect().Center()));
        return LineResult::Failed;
    }
    UiClick click(scene, line.name);
    if (click.aimed()) {
        // The order matters: the queued click is applied in the stepped frame, so Landed can be
        // asked only after it.
        click.Queue(scene.input());
        if (!Frame()) return LineResult::Interrupted;
        if (click.Landed()) return LineResult::Next;
    }
    reason = fmt::format("click {}: {}", line.name, click.reason());
    return LineResult::Failed;
}

LineResult ScriptRunner::Tap(const ScriptLine& line) {
    // Canvas points of the reference layout; the screen may be scaled.
    const platform::UiCanvas* canvas = FirstScreenCanvas(_engine.scene());
    // Without a screen canvas the point is used as a screen point unchanged. What the tap hits is
    // not checked; the line succeeds once the frame is stepped.
    QueueTap(canvas ? canvas->CanvasToScreen(line.point) : line.point);
    return Frame() ? LineResult::Next : LineResult::Interrupted;
}

LineResult ScriptRunner::TapCoin(std::string& reason) {
    platform::Scene& scene = _engine.scene();
    const EffectsManager* effects = EffectsManager::instance;
    const platform::Camera* camera = platform::Camera::main;
    std::vector<platform::Ref<GoldCoin>> lying;
    if (effects) {
        for (const auto& coin : effects->currLevelGolds) {
            // The references are copied because the frame stepped below can change currLevelGolds.
            if (coin && !coin->isCollecting()) lying.push_back(coin);
        }
    }
    if (lying.empty()) {
        reason = "tap-coin: no coin is lying on the ground";
        return LineResult::Failed;
    }
    const platform::UiSystem* ui = scene.FindService<platform::UiSystem>();
    for (const auto& coin : lying) {
        if (!camera) break;
        const platform::Vec3 at =
            camera->WorldToScreenPoint(coin->gameObject().transform().Position());
        const platform::Vec2 point{at.x, at.y};
        // A positive z means the coin is in front of the camera. The far edges are excluded: at a
        // width of 1080, x may run from 0 up to but not including 1080.
        const bool onScreen = at.z > 0.0f && point.x >= 0.0f && point.y >= 0.0f &&
                              point.x < static_cast<float>(camera->pixelWidth()) &&
                              point.y < static_cast<float>(camera->pixelHeight());
        // A tap over the interface would not reach the coin, so the next coin is tried.
        if (!onScreen || (ui && ui->IsPointerOverUi(point))) continue;
        QueueTap(point);
        if (!Frame()) return LineResult::Interrupted;
        // The coin counts as collected when its reference is now empty, when it is being
        // collected, or when it has left the list. The manager is read again because the frame may
        // have replaced it.
        if (coin && !coin->isCollecting() && EffectsManager::instance) {
            for (const auto& still : EffectsManager::instance->currLevelGolds) {
                if (still == coin) {
                    reason = fmt::format("tap-coin: the tap at {} did not collect the coin",
                                         PointText(point));
                    return LineResult::Failed;
                }
            }
        }
        // One coin is tapped per command. Both outcomes return after the frame, so camera and ui,
        // fetched before it, are not used again.
        return LineResult::Next;
    }
    reason = camera ? fmt::format(
                          "tap-coin: {} coin(s) lie, none where a tap reaches (off the "
                          "screen or under the interface)",
                          lying.size())
                    : "tap-coin: there is no main camera";
    return LineResult::Failed;
}

LineResult ScriptRunner::Ad(const ScriptLine& line) {
    auto& ads = _engine.context().Service<platform::LocalAdService>();
    // Read before EndShow, so it tells whether a show was running when the command came.
    const bool showing = ads.IsShowing();
    ads.EndShow(line.adOutcome);
    // An ended show answers in the next frame; an armed ending waits for its show.
    if (showing && !Frame()) return LineResult::Interrupted;
    return LineResult::Next;
}

LineResult ScriptRunner::Quit(std::string& reason) {
    // Closing the window sends the game to the background first, as a phone
    // does before it closes an app: that is where the game saves.
    const platform::LogCapture log;
    platform::Input& input = _engine.scene().input();
    input.Queue(platform::AppEvent::Background);
    input.Queue(platform::AppEvent::Quit);
    if (!Frame()) return LineResult::Interrupted;
    // log was created before the frame so that it holds what was logged during the step. An error
    // record there marks the save as failed; with several, the last one becomes the reason.
    for (const platform::LogRecord& record : log.Lines()) {
        if (record.level == platform::LogLevel::Error) reason = "quit: " + record.text;
    }
    return reason.empty() ? LineResult::Quit : LineResult::NotSaved;
}

// Judges the state as the last command left it and steps no frame, so unlike until it does not
// wait for a missing key to appear.
LineResult ScriptRunner::Expect(const ScriptLine& line, std::string& reason) {
    const platform::JsonValue state = BuildScriptState(_engine.scene(), TopKey(line.check.key));
    const CheckResult result = CheckState(state, line.check);
    const std::string value = line.check.value.quoted ? platform::json::Dump(line.check.value.text)
                                                      : line.check.value.text;
    const std::string written =
        fmt::format("expect {} {} {}", line.check.key, ToString(line.check.op), value);
    if (!result.error.empty()) {
        reason = written + ": " + result.error;
        return LineResult::Failed;
    }
    if (!result.holds) {
        reason = written + ": " + line.check.key + " is " + result.seen;
        return LineResult::Failed;
    }
    return LineResult::Next;
}
