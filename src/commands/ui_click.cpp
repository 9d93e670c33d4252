/*
 * Finds UI elements by name path on the screen canvases and turns one of them into a simulated
 * tap. The UiClick constructor runs its checks in a fixed order, from lookup to hit test, and
 * leaves either an aim or a reason. Queue() then listens on the button and queues the tap, a frame
 * has to run, and Landed() reads the flag that the listener sets.
 */
#include "commands/ui_click.h"

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::GameObject;
using platform::UiElement;

// Returns at least one part, even for a path without a slash; Collect relies on that when it takes
// parts.back(). "GamePart/SpeedUpButton" splits at index 8 into two views, which point into the
// caller's text and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        path = path.substr(slash + 1);
    }
}

// Whether the ancestors of object hold parts[0..count) in that order, each
// part above the next (not necessarily its direct parent).
bool AncestorsMatch(const GameObject& object, const std::vector<std::string_view>& parts,
                    std::size_t count) {
    const platform::Transform* at = object.transform().parent();
    while (count > 0 && at) {
        // Matches from the nearest ancestor upwards and skips names that do not fit. For
        // Menu/Row/Button on a Button under Row under Box under Menu, count starts at 2, drops to
        // 1 at Row, stays 1 at Box and reaches 0 at Menu.
        if (at->gameObject().name() == parts[count - 1]) --count;
        at = at->parent();
    }
    return count == 0;
}

void Collect(GameObject& object, const std::vector<std::string_view>& parts,
             std::vector<UiElement*>& out) {
    if (object.IsDestroyed()) return;
    if (object.name() == parts.back()) {
        UiElement* element = object.GetComponent<UiElement>();
        if (element && AncestorsMatch(object, parts, parts.size() - 1)) out.push_back(element);
    }
    // A match does not end the walk, so an element of the same name nested deeper is found too,
    // after its ancestor.
    for (platform::Transform* child : object.transform().children())
        Collect(child->gameObject(), parts, out);
}

// The button that takes a press on element: its own or its nearest UI
// ancestor's, as the UI system finds it.
platform::UiButton* ButtonOf(UiElement* element) {
    for (UiElement* at = element; at; at = at->UiParent()) {
        if (auto* button = at->gameObject().GetComponent<platform::UiButton>()) return button;
    }
    return nullptr;
}

}  // namespace

std::vector<UiElement*> FindScreenElements(platform::Scene& scene, std::string_view path) {
    std::vector<UiElement*> found;
    const platform::UiSystem* ui = scene.FindService<platform::UiSystem>();
    if (!ui) return found;
    const std::vector<std::string_view> parts = SplitPath(path);
    std::vector<platform::UiCanvas*> canvases;
    ui->Canvases(canvases);
    for (platform::UiCanvas* canvas : canvases) {
        if (canvas->mode() == platform::UiCanvasMode::Screen)
            Collect(canvas->gameObject(), parts, found);
    }
    return found;
}

void QueueTap(platform::Input& input, platform::Vec2 screenPoint) {
    input.Queue(platform::PointerEvent{platform::PointerPhase::Pressed, screenPoint});
    input.Queue(platform::PointerEvent{platform::PointerPhase::Released, screenPoint});
}

std::string PointText(platform::Vec2 point) {
    return fmt::format("({:g}, {:g})", point.x, point.y);
}

bool IsOnScreen(const platform::UiElement& element) {
    const platform::UiCanvas* canvas = element.Canvas();
    if (!canvas) return false;
    const platform::UiRect rect = element.CanvasRect();
    const platform::UiRect screen = canvas->RootRect();
    // Strict comparisons leave out a rect that only touches an edge: on a canvas from 0 to 540, a
    // panel starting at x = 540 is off the screen.
    return rect.position.x < screen.Max().x && rect.Max().x > screen.position.x &&
           rect.position.y < screen.Max().y && rect.Max().y > screen.position.y;
}

bool IsWhollyOnScreen(const platform::UiElement& element) {
    const platform::UiCanvas* canvas = element.Canvas();
    if (!canvas) return false;
    const platform::UiRect rect = element.CanvasRect();
    const platform::UiRect screen = canvas->RootRect();
    // Inclusive here, so a rect flush with the edges counts as whole. One from x = 500 to 560 on a
    // canvas 540 wide fails, though IsOnScreen can accept it.
    return rect.position.x >= screen.position.x && rect.position.y >= screen.position.y &&
           rect.Max().x <= screen.Max().x && rect.Max().y <= screen.Max().y;
}

UiClick::UiClick(platform::Scene& scene, std::string_view path) {
    const std::vector<UiElement*> found = FindScreenElements(scene, path);
    UiElement* element = nullptr;
    // Several elements may share the name; the first shown one in walking order is taken, even if
    // a later one is a button.
    for (UiElement* candidate : found) {
        if (candidate->gameObject().activeInHierarchy()) {
            element = candidate;
            break;
        }
    }
    if (found.empty()) {
        _reason = "no element of the screen has that name";
        return;
    }
    if (!element) {
        _reason = "the element is hidden";
        return;
    }
    platform::UiButton* button = element->gameObject().GetComponent<platform::UiButton>();
    if (!button) {
        _reason = "the element is not a button";
        return;
    }
    if (!button->IsInteractable()) {
        _reason = "the button cannot be clicked (disabled)";
        return;
    }
    _point = element->ScreenRect().Center();
    const std::vector<UiElement*> hits = scene.Service<platform::UiSystem>().HitTest(_point);
    // A hit on a label inside the button resolves to the button through its ancestors. An empty
    // hit list gives null, which cannot equal the button checked above.
    const platform::UiButton* taker = hits.empty() ? nullptr : ButtonOf(hits.front());
    if (taker != button) {
        _reason = hits.empty()
                      ? fmt::format("nothing takes a press at its centre {}", PointText(_point))
                      : fmt::format("covered at its centre {} by {}", PointText(_point),
                                    hits.front()->gameObject().name());
        return;
    }
    _aimed = true;
    _button = button;
}

void UiClick::Queue(platform::Input& input) {
    if (!_aimed || !_button) return;
    // The listener captures this, so the object must stay in place until Landed() drops it.
    // Clearing _button below makes a second Queue() do nothing.
    _onClick = platform::Subscribe(_button->onClick, [this] { _clicked = true; });
    _button = nullptr;
    QueueTap(input, _point);
}

bool UiClick::Landed() {
    if (!_clicked && _aimed && _reason.empty())
        _reason = fmt::format("the press at {} did not click the button", PointText(_point));
    // The button may be gone with its scene; the listener goes now.
    _onClick.Reset();
    return _clicked;
}
