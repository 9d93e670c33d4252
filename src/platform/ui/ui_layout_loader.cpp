/*
 * Turns parsed JSON into UiLayout objects, checking every element as it is read. LoadUiLayouts
 * runs LoadUiLayout on each file, which parses it and passes the document to ReadUiLayout; there
 * LayoutReader walks the element tree depth first and reads each widget by its kind. The small
 * readers write into structs that already hold defaults, so an absent optional field keeps its
 * default. The first problem throws, so a caller gets a complete layout or none.
 */
#include "platform/ui/ui_layout_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/io/json_error.h"
#include "platform/io/json_parse.h"
#include "platform/io/json_reader.h"

namespace platform {
namespace {

// These tables are the spelling used in authored files: changing a name here breaks layouts that
// use it, and an enumerator without an entry cannot be written in a layout.
inline constexpr auto kUiAlignmentTable = MakeEnumTable<UiAlignment>({
    {"UpperLeft", UiAlignment::UpperLeft},
    {"UpperCenter", UiAlignment::UpperCenter},
    {"UpperRight", UiAlignment::UpperRight},
    {"MiddleLeft", UiAlignment::MiddleLeft},
    {"MiddleCenter", UiAlignment::MiddleCenter},
    {"MiddleRight", UiAlignment::MiddleRight},
    {"LowerLeft", UiAlignment::LowerLeft},
    {"LowerCenter", UiAlignment::LowerCenter},
    {"LowerRight", UiAlignment::LowerRight},
});
inline constexpr auto kUiFillMethodTable = MakeEnumTable<UiFillMethod>({
    {"Horizontal", UiFillMethod::Horizontal},
    {"Vertical", UiFillMethod::Vertical},
    {"Radial360", UiFillMethod::Radial360},
});
inline constexpr auto kUiFillOriginTable = MakeEnumTable<UiFillOrigin>({
    {"Left", UiFillOrigin::Left},
    {"Right", UiFillOrigin::Right},
    {"Top", UiFillOrigin::Top},
    {"Bottom", UiFillOrigin::Bottom},
});
inline constexpr auto kUiAxisTable = MakeEnumTable<UiAxis>({
    {"Horizontal", UiAxis::Horizontal},
    {"Vertical", UiAxis::Vertical},
});

// The range applies to x and y separately, and both must be present: {"x": 5} alone is an error.
void ReadVec2(const JsonReader& reader, std::string_view key, Vec2& out, NumberRange<float> each) {
    reader.RequiredObject(key, [&out, &each](const JsonReader& r) {
        ExpectFields(r, {"x", "y"});
        r.Required("x", out.x, each);
        r.Required("y", out.y, each);
    });
}

// An absent key leaves out untouched. A key that is present must hold a whole vector; half of one
// is not merged with the default.
void OptionalVec2(const JsonReader& reader, std::string_view key, Vec2& out,
                  NumberRange<float> each) {
    if (reader.Has(key)) ReadVec2(reader, key, out, each);
}

// A colour is given whole or not at all: once the key is present even alpha must be written, so no
// channel silently keeps its default.
void OptionalColor(const JsonReader& reader, std::string_view key, UiColor& out) {
    reader.OptionalObject(key, [&out](const JsonReader& r) {
        ExpectFields(r, {"r", "g", "b", "a"});
        r.Required("r", out.r, kUiFraction);
        r.Required("g", out.g, kUiFraction);
        r.Required("b", out.b, kUiFraction);
        r.Required("a", out.a, kUiFraction);
    });
}

UiTextData ReadText(const JsonReader& r) {
    ExpectFields(r, {"kind", "text", "fontSize", "color", "alignment"});
    UiTextData text;
    r.Optional("text", text.text);
    r.Optional("fontSize", text.fontSize, kUiFontSize);
    OptionalColor(r, "color", text.color);
    r.OptionalByName("alignment", text.alignment, kUiAlignmentTable);
    return text;
}

UiImageData ReadImage(const JsonReader& r) {
    ExpectFields(r, {"kind", "sprite", "color", "fillMethod", "fillOrigin", "fillClockwise",
                     "preserveAspect", "fillAmount"});
    UiImageData image;
    // Only the name is stored; no sprite is looked up while loading.
    r.Optional("sprite", image.sprite);
    OptionalColor(r, "color", image.color);
    r.OptionalByName("fillMethod", image.fillMethod, kUiFillMethodTable);
    r.OptionalByName("fillOrigin", image.fillOrigin, kUiFillOriginTable);
    r.Optional("fillClockwise", image.fillClockwise);
    r.Optional("preserveAspect", image.preserveAspect);
    r.Optional("fillAmount", image.fillAmount, kUiFraction);
    return image;
}

UiButtonData ReadButton(const JsonReader& r) {
    ExpectFields(r, {"kind", "interactable"});
    UiButtonData button;
    r.Optional("interactable", button.interactable);
    return button;
}

UiSliderData ReadSlider(const JsonReader& r) {
    ExpectFields(r, {"kind", "minValue", "maxValue", "value", "fill"});
    UiSliderData slider;
    const auto values = InRange(-kMaxUiSliderValue, kMaxUiSliderValue);
    r.Optional("minValue", slider.minValue, values);
    r.Optional("maxValue", slider.maxValue, values);
    // Checked after both reads, so a file that gives just one bound is tested against the default
    // of the other. Equal bounds pass and make an empty range. The range built for value below
    // relies on this order.
    if (slider.maxValue < slider.minValue) r.Fail("maxValue", "must not be below minValue");
    // An absent value starts at the low end: minValue 2 and maxValue 10 give 2, where a fixed
    // default could fall outside the range. A value written outside the range is an error here,
    // whereas UiSlider::SetValue would clamp it.
    slider.value = slider.minValue;
    r.Optional("value", slider.value, InRange(slider.minValue, slider.maxValue));
    r.Optional("fill", slider.fill);
    return slider;
}

UiCanvasGroupData ReadCanvasGroup(const JsonReader& r) {
    ExpectFields(r, {"kind", "alpha", "interactable", "blocksRaycasts"});
    UiCanvasGroupData group;
    r.Optional("alpha", group.alpha, kUiFraction);
    r.Optional("interactable", group.interactable);
    r.Optional("blocksRaycasts", group.blocksRaycasts);
    return group;
}

UiLayoutGroupData ReadLayoutGroup(const JsonReader& r) {
    ExpectFields(r, {"kind", "axis", "spacing", "padding", "childAlignment", "controlChildWidth",
                     "controlChildHeight"});
    UiLayoutGroupData layout;
    // The one layout field with no default: a group must say which way it runs.
    r.RequiredByName("axis", layout.axis, kUiAxisTable);
    // kUiLength reaches below zero, so a negative spacing is accepted and makes neighbours
    // overlap.
    r.Optional("spacing", layout.spacing, kUiLength);
    r.OptionalObject("padding", [&layout](const JsonReader& p) {
        ExpectFields(p, {"left", "top", "right", "bottom"});
        p.Required("left", layout.padding.left, kUiLength);
        p.Required("top", layout.padding.top, kUiLength);
        p.Required("right", layout.padding.right, kUiLength);
        p.Required("bottom", layout.padding.bottom, kUiLength);
    });
    r.OptionalByName("childAlignment", layout.childAlignment, kUiAlignmentTable);
    r.Optional("controlChildWidth", layout.controlChildWidth);
    r.Optional("controlChildHeight", layout.controlChildHeight);
    return layout;
}

// Reads the kind first, then hands the same object to the reader for that kind. That is why each
// of those readers lists "kind" among its expected fields. A new kind needs a case here as well as
// an entry in kUiWidgetKindTable.
UiWidgetData ReadWidget(const JsonReader& r) {
    UiWidgetKind kind = UiWidgetKind::Text;
    r.RequiredByName("kind", kind, kUiWidgetKindTable);
    switch (kind) {
        case UiWidgetKind::Text: return ReadText(r);
        case UiWidgetKind::Image: return ReadImage(r);
        case UiWidgetKind::Button: return ReadButton(r);
        case UiWidgetKind::Slider: return ReadSlider(r);
        case UiWidgetKind::CanvasGroup: return ReadCanvasGroup(r);
        case UiWidgetKind::Layout: return ReadLayoutGroup(r);
    }
    r.Fail("kind", "unknown widget kind");
}

// Carries the file name through the recursion, so that the reader made for each element can name
// the file in its errors.
class LayoutReader {
public:
    explicit LayoutReader(std::string file) : _file(std::move(file)) {}

    void Read(const JsonReader& root, UiLayout& layout) const {
        ExpectFields(root, {"elements", "templates"});
        root.OptionalArray("elements", {.max = kMaxUiChildren},
                           [&](const JsonReader& e) { ReadElement(e, "", layout.elements); });
        // Templates get "templates" as parent path, so one named Row has the path "templates/Row"
        // and its errors show which list it came from.
        root.OptionalArray("templates", {.max = kMaxUiTemplates}, [&](const JsonReader& e) {
            ReadElement(e, "templates", layout.templates);
        });
    }

private:
    // e's own path is its place ("GamePart.children[2]") until its name is
    // known; from then on its fields are named by the element path.
    void ReadElement(const JsonReader& at, const std::string& parentPath,
                     std::vector<UiNodeData>& siblings) const {
        // Built as a local and moved into siblings at the very end, so the duplicate check never
        // meets the node itself and node.path stays put while the children are read with it.
        UiNodeData node;
        at.Required("name", node.name);
        if (node.name.empty()) at.Fail("name", "must not be empty");
        if (node.name.find('/') != std::string::npos)
            at.Fail("name", "must not hold '/', which separates the names of a path");
        // Compares with the siblings read so far, so the later of two equal names is the one
        // reported. The scan is quadratic, but the array limits keep it to 256 siblings at most.
        for (const UiNodeData& sibling : siblings) {
            if (sibling.name == node.name)
                at.Fail("name", fmt::format("\"{}\" is already the name of a sibling; bindings "
                                            "need each path to name one element",
                                            node.name));
        }
        node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        // Same JSON object, new label: the name is now known to be valid and unique, so errors
        // from here on give the element path, such as "GamePart/HpBar.size".
        const JsonReader r(at.Node(), _file, node.path);
        ExpectFields(r, {"name", "anchor", "anchorMin", "anchorMax", "pivot", "position", "size",
                         "active", "raycastTarget", "widgets", "children"});
        ReadRect(r, node);
        r.Optional("active", node.active);
        r.Optional("raycastTarget", node.raycastTarget);
        r.OptionalArray(
            "widgets", {.max = kUiWidgetKindTable.Values().size()}, [&node](const JsonReader& w) {
                UiWidgetData widget = ReadWidget(w);
                // Must run before the push below, or the widget would find itself. Failing through
                // w points the error at the second widget, not at the element.
                if (node.Widget(KindOf(widget)))
                    w.Fail("kind",
                           fmt::format("a second {} on one element", ToString(KindOf(widget))));
                node.widgets.push_back(std::move(widget));
            });
        r.OptionalArray("children", {.max = kMaxUiChildren},
                        [&](const JsonReader& c) { ReadElement(c, node.path, node.children); });
        // A fill names an element below the slider, so this has to wait until the children are
        // read, although the widgets come earlier.
        CheckSliderFill(r, node);
        siblings.push_back(std::move(node));
    }

    static void ReadRect(const JsonReader& r, UiNodeData& node) {
        if (r.Has("anchor")) {
            if (r.Has("anchorMin") || r.Has("anchorMax"))
                r.Fail("anchor", "give either anchor or anchorMin and anchorMax");
            ReadVec2(r, "anchor", node.anchorMin, kUiFraction);
            // A single anchor is a point: {"x": 0.5, "y": 0} sets both corners to (0.5, 0), so
            // size alone gives the width and height. Where the corners differ, size is added to
            // their span, and a width of -20 between 0 and 1 means 20 less than the parent.
            node.anchorMax = node.anchorMin;
        } else {
            ReadVec2(r, "anchorMin", node.anchorMin, kUiFraction);
            ReadVec2(r, "anchorMax", node.anchorMax, kUiFraction);
            if (node.anchorMax.x < node.anchorMin.x || node.anchorMax.y < node.anchorMin.y)
                r.Fail("anchorMax", "must not be left of or above anchorMin");
        }
        OptionalVec2(r, "pivot", node.pivot, kUiFraction);
        OptionalVec2(r, "position", node.position, kUiLength);
        ReadVec2(r, "size", node.size, kUiLength);
        // Where the anchors meet, size is the whole width or height: a
        // negative one would collapse the element to nothing.
        if ((node.anchorMin.x == node.anchorMax.x && node.size.x < 0.0f) ||
            (node.anchorMin.y == node.anchorMax.y && node.size.y < 0.0f))
            r.Fail("size", "must not be negative where the anchors meet");
    }

    // Widgets are stored in file order, so i is also the index in the file's array and the error
    // names the right entry. An empty fill means the slider has none and is skipped.
    static void CheckSliderFill(const JsonReader& r, const UiNodeData& node) {
        for (std::size_t i = 0; i < node.widgets.size(); ++i) {
            const auto* slider = std::get_if<UiSliderData>(&node.widgets[i]);
            if (slider == nullptr || slider->fill.empty()) continue;
            std::string problem;
            if (FindUiNode(node.children, slider->fill, problem) == nullptr)
                r.Fail(fmt::format("widgets[{}].fill", i), problem + " below the slider");
        }
    }

    std::string _file;
};

}  // namespace

// Filled through a non-const pointer and returned as pointer to const, so those who share the
// layout cannot change it through what they receive.
std::shared_ptr<const UiLayout> ReadUiLayout(const JsonValue& root, const std::string& sourceName,
                                             std::string name) {
    auto layout = std::make_shared<UiLayout>();
    layout->source = sourceName;
    layout->name = std::move(name);
    LayoutReader(sourceName).Read(JsonReader(root, sourceName), *layout);
    return layout;
}

std::shared_ptr<const UiLayout> LoadUiLayout(const std::filesystem::path& path) {
    const JsonValue root = json::LoadFile(path);
    // For "assets/ui/hud.json" errors show the whole path, while the layout is named "hud".
    return ReadUiLayout(root, path.string(), path.stem().string());
}

UiLayouts LoadUiLayouts(const std::filesystem::path& folder) {
    UiLayouts layouts;
    // One bad file throws out of the loop and drops the layouts already loaded, so the caller
    // never gets a partial set.
    for (const std::filesystem::path& file : json::JsonFilesIn(folder, "layout folder"))
        layouts.Add(LoadUiLayout(file));
    return layouts;
}

}  // namespace platform
