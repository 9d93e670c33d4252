#pragma once
// UiClick: one click on a named button of the screen, made as a player
// makes it, for `zuva run`'s `click` and `zuva simulate`'s greedy player.
// The element is looked up by name or path (`GamePart/SpeedUpButton`: a
// SpeedUpButton inside GamePart) among the screen canvases; it must be
// shown, a button, clickable and the button the UI hit test finds at its
// centre. The press and the release are then queued, so the next frame's
// UI system decides what they click, exactly as in a window.
//
// Holds no pointer into the scene after Queue(): the frame that applies the
// click may rebuild the scene (leaving the end-of-run window does).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/event/event.h"

namespace platform {
class Input;
class Scene;
class UiButton;
class UiElement;
}  // namespace platform

// Every element of the screen canvases that the name or path names, shown
// or not, in walking order.
std::vector<platform::UiElement*> FindScreenElements(platform::Scene& scene, std::string_view path);

// A press and a release of the primary pointer at a screen point, applied
// in the next frame.
void QueueTap(platform::Input& input, platform::Vec2 screenPoint);

// Whether any part of the element's rect lies on its canvas: an active
// element moved off the screen (a closed panel) is out of a player's reach.
bool IsOnScreen(const platform::UiElement& element);

// Whether the element's whole rect lies on its canvas: a panel still
// sliding in shows part of a row that a player would wait to see whole.
bool IsWhollyOnScreen(const platform::UiElement& element);

// "(x, y)", as reasons show a point.
std::string PointText(platform::Vec2 point);

class UiClick {
public:
    // Aims at the element the path names; when it cannot be clicked,
    // aimed() is false and reason() says why.
    UiClick(platform::Scene& scene, std::string_view path);
    UiClick(const UiClick&) = delete;
    UiClick& operator=(const UiClick&) = delete;

    bool aimed() const { return _aimed; }
    // Why the click cannot be made or did not happen, without the name
    // ("the element is hidden"); empty while all is well.
    const std::string& reason() const { return _reason; }
    platform::Vec2 point() const { return _point; }

    // Queues the press and the release at the button's centre and listens
    // for its click. Only once, and only when aimed.
    void Queue(platform::Input& input);
    // After the frame that applied the queued events: whether the button
    // clicked; when not, reason() says so.
    bool Landed();

private:
    bool _aimed = false;
    bool _clicked = false;
    std::string _reason;
    platform::Vec2 _point;
    platform::UiButton* _button = nullptr;  // valid until Queue() returns
    platform::Subscription _onClick;
};
