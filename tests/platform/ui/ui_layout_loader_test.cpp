// Layout files: what a bad file stops with (one line: file, element path,
// problem), binding checks, and the folder of layouts.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <variant>

#include "common/case_name.h"
#include "common/temp_folder.h"
#include "platform/io/json_error.h"
#include "platform/io/json_parse.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_layout_loader.h"

namespace {

using namespace platform;

// Parses and reads text as if it were the file "f.json", the name that opens the expected error
// messages. A failure in either step leaves as an exception.
std::shared_ptr<const UiLayout> Read(const std::string& text) {
    const JsonValue doc = json::Parse(text, "f.json");
    return ReadUiLayout(doc, "f.json", "f");
}

// "ok", or the error's one line.
std::string Outcome(const std::string& text) {
    // JsonError alone is turned into text. An exception of another type is not caught here and
    // fails the test.
    try {
        Read(text);
        return "ok";
    } catch (const JsonError& e) {
        return e.what();
    }
}

// A valid element named name, with extra members spliced in.
std::string Element(const std::string& name, const std::string& extra = {}) {
    // The base members are enough for a valid element. The comma is added only when extra is
    // given, so extra must not start with one. Members in extra join the anchor and size already
    // present, which the case with both anchor and anchorMin relies on.
    return R"({"name": ")" + name +
           R"(", "anchor": {"x": 0.5, "y": 0}, "size": {"x": 10, "y": 20})" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

// Takes the elements already joined by commas, so one or several can be passed.
std::string Elements(const std::string& elements) { return R"({"elements": [)" + elements + "]}"; }

struct BadLayoutCase {
    // Used for the test's name through CaseName, so it must be unique in the list and hold just
    // letters, digits and underscores.
    const char* name;
    // A string rather than a literal pointer, because many cases are put together from Element and
    // Elements at run time.
    std::string text;
    // Leaves out the "f.json: " that each message starts with, which the test adds.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadLayoutCase. It makes a failure show the case name instead of the whole struct.
void PrintTo(const BadLayoutCase& c, std::ostream* os) { *os << c.name; }

class BadLayout : public testing::TestWithParam<BadLayoutCase> {};

TEST_P(BadLayout, StopsWithOneLineNamingFileElementAndProblem) {
    // Compares the whole message, so extra text, a second line or a different first problem fails
    // too. A layout that loads gives "ok" and fails as well.
    EXPECT_EQ(Outcome(GetParam().text), "f.json: " + GetParam().message);
}

// Until an element's name is accepted, errors place it by index, as in "elements[0].name"; after
// that they use its path, such as "A/B/C", with "templates/" in front for templates. The first
// case also lacks a size, so the name must be checked first. With no anchor of either form,
// anchorMin is the field reported. A duplicate name is blamed on the later sibling. The slider
// value 3 fails against the default range 0 to 1. Negative sizes are refused where the anchors
// meet, since size is then the real width and height.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayout,
    testing::Values(
        BadLayoutCase{"missing_name", Elements(R"({"anchor": {"x": 0, "y": 0}})"),
                      "elements[0].name: missing field"},
        BadLayoutCase{"missing_size", Elements(R"({"name": "A", "anchor": {"x": 0, "y": 0}})"),
                      "A.size: missing field"},
        BadLayoutCase{"missing_anchor", Elements(R"({"name": "A", "size": {"x": 0, "y": 0}})"),
                      "A.anchorMin: missing field"},
        BadLayoutCase{
            "anchor_out_of_range",
            Elements(R"({"name": "A", "anchor": {"x": 1.5, "y": 0}, "size": {"x": 1, "y": 1}})"),
            "A.anchor.x: must be within 0 and 1, got 1.5"},
        BadLayoutCase{"anchor_and_anchor_min",
                      Elements(Element("A", R"("anchorMin": {"x": 0, "y": 0})")),
                      "A.anchor: give either anchor or anchorMin and anchorMax"},
        BadLayoutCase{
            "anchors_inverted",
            Elements(
                R"({"name": "A", "anchorMin": {"x": 1, "y": 0}, "anchorMax": {"x": 0, "y": 1}, "size": {"x": 0, "y": 0}})"),
            "A.anchorMax: must not be left of or above anchorMin"},
        BadLayoutCase{"position_huge", Elements(Element("A", R"("position": {"x": 0, "y": 1e6})")),
                      "A.position.y: must be within -10000 and 10000, got 1e+06"},
        BadLayoutCase{
            "negative_width_where_anchors_meet",
            Elements(R"({"name": "A", "anchor": {"x": 0, "y": 0}, "size": {"x": -5, "y": 1}})"),
            "A.size: must not be negative where the anchors meet"},
        BadLayoutCase{"font_size_zero",
                      Elements(Element("A", R"("widgets": [{"kind": "text", "fontSize": 0}])")),
                      "A.widgets[0].fontSize: must be greater than 0, got 0"},
        BadLayoutCase{
            "colour_above_one",
            Elements(Element(
                "A",
                R"("widgets": [{"kind": "image", "color": {"r": 1, "g": 2, "b": 1, "a": 1}}])")),
            "A.widgets[0].color.g: must be within 0 and 1, got 2"},
        BadLayoutCase{
            "fill_amount_negative",
            Elements(Element("A", R"("widgets": [{"kind": "image", "fillAmount": -0.5}])")),
            "A.widgets[0].fillAmount: must be within 0 and 1, got -0.5"},
        BadLayoutCase{"unknown_widget_kind",
                      Elements(Element("A", R"("widgets": [{"kind": "txt"}])")),
                      "A.widgets[0].kind: \"txt\" is not an allowed value (text, image, button, "
                      "slider, canvasGroup, layout)"},
        BadLayoutCase{
            "unknown_alignment",
            Elements(Element("A", R"("widgets": [{"kind": "text", "alignment": "Middle"}])")),
            "A.widgets[0].alignment: \"Middle\" is not an allowed value (UpperLeft, "
            "UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, "
            "LowerCenter, LowerRight)"},
        BadLayoutCase{"misspelt_widget_field",
                      Elements(Element("A", R"("widgets": [{"kind": "text", "fontsize": 40}])")),
                      "A.widgets[0].fontsize: unknown field"},
        BadLayoutCase{"misspelt_element_field", Elements(Element("A", R"("childern": [])")),
                      "A.childern: unknown field"},
        BadLayoutCase{"two_texts_on_one_element",
                      Elements(Element("A", R"("widgets": [{"kind": "text"}, {"kind": "text"}])")),
                      "A.widgets[1].kind: a second text on one element"},
        BadLayoutCase{
            "slider_max_below_min",
            Elements(Element("A",
                             R"("widgets": [{"kind": "slider", "minValue": 2, "maxValue": 1}])")),
            "A.widgets[0].maxValue: must not be below minValue"},
        BadLayoutCase{"slider_value_outside_range",
                      Elements(Element("A", R"("widgets": [{"kind": "slider", "value": 3}])")),
                      "A.widgets[0].value: must be within 0 and 1, got 3"},
        BadLayoutCase{"slider_fill_missing",
                      Elements(Element("A", R"("widgets": [{"kind": "slider", "fill": "Fill"}])")),
                      "A.widgets[0].fill: no element named \"Fill\" below the slider"},
        BadLayoutCase{"layout_without_axis",
                      Elements(Element("A", R"("widgets": [{"kind": "layout"}])")),
                      "A.widgets[0].axis: missing field"},
        BadLayoutCase{
            "nested_error_names_the_element_path",
            Elements(Element(
                "A",
                R"("children": [)" +
                    Element("B",
                            R"("children": [)" +
                                Element("C",
                                        R"("widgets": [{"kind": "canvasGroup", "alpha": 2}])") +
                                "]") +
                    "]")),
            "A/B/C.widgets[0].alpha: must be within 0 and 1, got 2"},
        BadLayoutCase{
            "error_in_a_template",
            R"({"templates": [)" +
                Element("Row",
                        R"("children": [)" +
                            Element("Icon", R"("widgets": [{"kind": "image", "fillAmount": 2}])") +
                            "]") +
                "]}",
            "templates/Row/Icon.widgets[0].fillAmount: must be within 0 and 1, got 2"},
        BadLayoutCase{
            "duplicate_sibling_names",
            Elements(Element("A", R"("children": [)" + Element("B") + ", " + Element("B") + "]")),
            "A.children[1].name: \"B\" is already the name of a sibling; bindings need "
            "each path to name one element"},
        BadLayoutCase{"duplicate_top_level_names", Elements(Element("A") + ", " + Element("A")),
                      "elements[1].name: \"A\" is already the name of a sibling; bindings need "
                      "each path to name one element"},
        BadLayoutCase{"name_with_a_slash", Elements(Element("A/B")),
                      "elements[0].name: must not hold '/', which separates the names of a path"},
        BadLayoutCase{"unknown_top_level_field", R"({"element": []})", "element: unknown field"}),
    CaseName{});

// Same names in different branches are fine; only a bare-name binding to
// one of them is refused.
TEST(UiLayoutLoader, SameNamesUnderDifferentParentsLoad) {
    // The paths A/Icon and B/Icon differ, so the sibling rule is not broken.
    EXPECT_EQ(Outcome(Elements(Element("A", R"("children": [)" + Element("Icon") + "]") + ", " +
                               Element("B", R"("children": [)" + Element("Icon") + "]"))),
              "ok");
}

TEST(UiLayoutLoader, FieldsLeftOutKeepTheEngineDefaults) {
    // Kept in a variable because node and text below are references into the layout and would
    // dangle if it were released.
    const auto layout =
        Read(Elements(Element("A", R"("widgets": [{"kind": "text"}, {"kind": "image"}])")));
    const UiNodeData& node = layout->elements.at(0);
    // The default pivot is the centre, so a position with no pivot given places the middle of the
    // element.
    EXPECT_EQ(node.pivot, Vec2(0.5f, 0.5f));
    EXPECT_EQ(node.position, Vec2(0.0f));
    EXPECT_TRUE(node.active);
    EXPECT_TRUE(node.raycastTarget);
    // Widget returns a pointer to the entry of the asked kind, which is present because the text
    // above lists both. std::get would throw if the entry held another kind's data.
    const auto& text = std::get<UiTextData>(*node.Widget(UiWidgetKind::Text));
    EXPECT_EQ(text.fontSize, 36.0f);
    EXPECT_EQ(text.alignment, UiAlignment::MiddleCenter);
    EXPECT_EQ(std::get<UiImageData>(*node.Widget(UiWidgetKind::Image)).fillAmount, 1.0f);
}

// Bindings against a small screen: Panel/{Title (text), Icon (image), Row/Icon (image)}.
struct BindingCase {
    // Becomes the test's name, under the same limits as in BadLayoutCase.
    const char* name;
    // A path or bare name with the widget kind it must carry. With std::nullopt the element only
    // has to exist.
    UiBindingCheck check;
    std::string outcome;  // "ok" or the message after "f.json: "
};

// Keeps failure output to the case name, as for the bad layouts.
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

class Binding : public testing::TestWithParam<BindingCase> {};

TEST_P(Binding, IsCheckedAgainstTheLayout) {
    // The two elements called Icon are deliberate: they load because their parents differ, but
    // they make the bare name ambiguous. Row has no widgets, for the cases that bind to an element
    // without any.
    const auto layout = Read(Elements(
        Element("Panel",
                R"("children": [)" + Element("Title", R"("widgets": [{"kind": "text"}])") + ", " +
                    Element("Icon", R"("widgets": [{"kind": "image"}])") + ", " +
                    Element("Row", R"("children": [)" +
                                       Element("Icon", R"("widgets": [{"kind": "image"}])") + "]") +
                    "]")));
    // The checker takes a list of bindings. Passing one at a time ties each message to its case.
    const UiBindingCheck checks[] = {GetParam().check};
    std::string outcome = "ok";
    try {
        // Returns normally when the binding holds, which leaves outcome at "ok". The elements to
        // search are passed separately from the layout, which supplies the file name for the
        // message.
        CheckUiBindings(*layout, layout->elements, checks);
    } catch (const JsonError& e) {
        // Drops the leading "f.json: " by length, without comparing it. substr throws if the
        // message is shorter than that prefix.
        outcome = std::string(e.what()).substr(std::string("f.json: ").size());
    }
    EXPECT_EQ(outcome, GetParam().outcome);
}

// A bare name is searched for at any depth and must match one element: Title is found under Panel
// without naming it. A path is followed from the top level, and the message names the first step
// that fails, so Panel/Column/Icon stops at Column and does not mention Icon. When the element
// exists but the kind is wrong, the message lists the kinds it has, or "none".
INSTANTIATE_TEST_SUITE_P(
    Cases, Binding,
    testing::Values(
        BindingCase{"unique_name", {"Title", UiWidgetKind::Text}, "ok"},
        BindingCase{"path", {"Panel/Row/Icon", UiWidgetKind::Image}, "ok"},
        BindingCase{"any_element", {"Row", std::nullopt}, "ok"},
        BindingCase{"missing_element",
                    {"Subtitle", UiWidgetKind::Text},
                    "Subtitle: no element named \"Subtitle\""},
        BindingCase{"missing_on_the_path",
                    {"Panel/Column/Icon", UiWidgetKind::Image},
                    "Panel/Column/Icon: no element \"Column\" under \"Panel\""},
        BindingCase{"wrong_top_level",
                    {"Screen/Title", UiWidgetKind::Text},
                    "Screen/Title: no top-level element \"Screen\""},
        BindingCase{"wrong_kind",
                    {"Title", UiWidgetKind::Button},
                    "Title: bound as button, but the element has no button (it has: text)"},
        BindingCase{"no_widget_at_all",
                    {"Row", UiWidgetKind::Slider},
                    "Row: bound as slider, but the element has no slider (it has: none)"},
        BindingCase{"ambiguous_name",
                    {"Icon", UiWidgetKind::Image},
                    "Icon: 2 elements are named \"Icon\" (Panel/Icon and Panel/Row/Icon); bind one "
                    "by its path"}),
    CaseName{});

TEST(UiLayoutFolder, LoadsEveryJsonFileAndRefusesATemplateNamedTwice) {
    TempFolder dir;
    WriteText(dir / "a.json", R"({"templates": [)" + Element("Row") + "]}");
    // This text is not valid JSON, so the load below would stop with an error if files were not
    // picked by their extension.
    WriteText(dir / "notes.txt", "not a layout");
    const UiLayouts layouts = LoadUiLayouts(dir.Path());
    EXPECT_EQ(layouts.size(), 1u);
    // A layout is known by its file name without ".json".
    ASSERT_NE(layouts.Find("a"), nullptr);
    // The owner of a template is the layout that declares it, the same object that Find returns.
    EXPECT_EQ(layouts.FindTemplateOwner("Row").get(), layouts.Find("a"));

    // Each file is valid alone. The clash appears when the folder is loaded as a whole.
    WriteText(dir / "b.json", R"({"templates": [)" + Element("Row") + "]}");
    try {
        LoadUiLayouts(dir.Path());
        // Reached when nothing was thrown. Without it, a load that wrongly succeeds would skip the
        // catch block and pass.
        FAIL() << "loaded";
    } catch (const JsonError& e) {
        // The error is placed in b.json and points back to a.json. Directory iteration has no
        // guaranteed order, so this expects the loader to take files in a fixed order, by name.
        EXPECT_EQ(std::string(e.what()),
                  (dir / "b.json").string() +
                      ": templates/Row: a template of this name is also in " +
                      (dir / "a.json").string());
    }
}

TEST(UiLayoutFolder, AMissingFolderIsOneLineNamingIt) {
    TempFolder dir;
    try {
        // The temporary folder exists, but nothing creates "ui" inside it.
        LoadUiLayouts(dir / "ui");
        FAIL() << "loaded";
    } catch (const JsonError& e) {
        const std::string what = e.what();
        // rfind with position 0 looks for a match at the very start, so this is a prefix test. The
        // reason after the prefix is left open because its wording can vary by platform.
        EXPECT_EQ(what.rfind((dir / "ui").string() + ": cannot read the layout folder: ", 0), 0u)
            << what;
        // The free part of the message must not break the one-line rule either.
        EXPECT_EQ(what.find('\n'), std::string::npos);
    }
}

}  // namespace
