#pragma once
// UiLayout: a screen's UI as authored data, read from one layout file
// (ui_layout_loader.h) and built into the scene by ui_layout_builder.h.
//
// A layout holds a tree of named elements, each with its rect (anchors,
// pivot, position and size in the parent's canvas units, as UiElement holds
// them), its active flag, its widgets and its children, plus named templates:
// subtrees that are not built with the layout but instantiated later, once
// per use (a row of a list, a tab of a bar).
//
// Elements are found by path, the names from a top-level element down joined
// by '/' ("GamePart/HpBar/HpText"), or by a bare name that only one element
// carries. Sibling names differ, so a path names at most one element.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/io/enum_table.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_style.h"

namespace platform {

// The widget kinds an element can carry, at most one of each.
enum class UiWidgetKind { Text, Image, Button, Slider, CanvasGroup, Layout };
inline constexpr auto kUiWidgetKindTable = MakeEnumTable<UiWidgetKind>({
    {"text", UiWidgetKind::Text},
    {"image", UiWidgetKind::Image},
    {"button", UiWidgetKind::Button},
    {"slider", UiWidgetKind::Slider},
    {"canvasGroup", UiWidgetKind::CanvasGroup},
    {"layout", UiWidgetKind::Layout},
});
inline std::string ToString(UiWidgetKind kind) { return kUiWidgetKindTable.ToString(kind); }

struct UiTextData {
    std::string text;
    float fontSize = 36.0f;
    UiColor color = kUiWhite;
    UiAlignment alignment = UiAlignment::MiddleCenter;
};

struct UiImageData {
    std::string sprite;
    UiColor color = kUiWhite;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    UiFillOrigin fillOrigin = UiFillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float fillAmount = 1.0f;
};

struct UiButtonData {
    bool interactable = true;
};

struct UiSliderData {
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    // Path of the fill element below the slider; empty for none.
    std::string fill;
};

struct UiCanvasGroupData {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

struct UiLayoutGroupData {
    UiAxis axis = UiAxis::Vertical;
    float spacing = 0.0f;
    UiPadding padding;
    UiAlignment childAlignment = UiAlignment::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
};

// Alternatives in UiWidgetKind order, so index() is the kind.
using UiWidgetData = std::variant<UiTextData, UiImageData, UiButtonData, UiSliderData,
                                  UiCanvasGroupData, UiLayoutGroupData>;
inline UiWidgetKind KindOf(const UiWidgetData& widget) {
    return static_cast<UiWidgetKind>(widget.index());
}

struct UiNodeData {
    std::string name;
    // Where the element sits, for messages: "GamePart/HpBar" or, inside a
    // template, "templates/UpgradeRow/Icon".
    std::string path;
    bool active = true;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f, 100.0f};
    bool raycastTarget = true;
    std::vector<UiWidgetData> widgets;
    std::vector<UiNodeData> children;

    const UiWidgetData* Widget(UiWidgetKind kind) const;
};

// The node that pathOrName names in scope (the nodes a path starts from):
// a path ("A/B/C") from a node of scope down, a bare name ("C") anywhere
// below scope, which must then be the only node of that name. nullptr when
// nothing matches, with the reason in problem.
const UiNodeData* FindUiNode(std::span<const UiNodeData> scope, std::string_view pathOrName,
                             std::string& problem);

struct UiLayout {
    // The file, as errors name it.
    std::string source;
    // The file's name without ".json": "hud".
    std::string name;
    // Built with the layout, in order.
    std::vector<UiNodeData> elements;
    // Instantiated on demand; names differ across the layouts of one folder.
    std::vector<UiNodeData> templates;

    const UiNodeData* FindTemplate(std::string_view templateName) const;
};

// What a controller expects at a path: an element with a widget of a kind,
// or (no kind) any element.
struct UiBindingCheck {
    std::string_view path;
    std::optional<UiWidgetKind> kind;
};

// Throws JsonError naming layout's file, the binding's path and the problem
// for the first check that fails: "no element named \"HpText\"", "bound as
// text, but the element has no text (it has: image)". scope is layout's
// elements, or one template's root.
void CheckUiBindings(const UiLayout& layout, std::span<const UiNodeData> scope,
                     std::span<const UiBindingCheck> checks);

// Every layout of one folder, by name.
class UiLayouts {
public:
    // Takes the layout; throws JsonError when one of its templates is named
    // as one of another layout's.
    void Add(std::shared_ptr<const UiLayout> layout);
    // nullptr when the folder has no such file.
    const UiLayout* Find(std::string_view name) const;
    // The layout holding templateName, or nullptr.
    std::shared_ptr<const UiLayout> FindTemplateOwner(std::string_view templateName) const;
    std::size_t size() const { return _layouts.size(); }
    // Every layout, in name order.
    std::vector<const UiLayout*> All() const;

private:
    std::map<std::string, std::shared_ptr<const UiLayout>, std::less<>> _layouts;
};

}  // namespace platform
