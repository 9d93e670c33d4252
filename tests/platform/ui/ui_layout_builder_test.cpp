// Building layouts into the scene: the authored fields reach the widgets,
// bindings find their elements, and templates build independent subtrees.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/io/json_parse.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_layout_builder.h"
#include "platform/ui/ui_layout_loader.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using ui_test::MakeCanvas;
using ui_test::Rect;
using ui_test::RectNear;

// Goes through the same parse and read steps as a layout file, with "f.json" as the file name for
// errors and "f" as the layout's name. The result is used after doc has gone out of scope.
std::shared_ptr<const UiLayout> Read(const char* text) {
    const JsonValue doc = json::Parse(text, "f.json");
    return ReadUiLayout(doc, "f.json", "f");
}

// Many values here differ from the defaults on purpose, such as font size 48 against 36 and fill
// amount 0.25 against 1, so a field lost on the way to a widget makes a check fail.
constexpr const char* kScreen = R"({
  "elements": [{
    "name": "Panel", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
    "size": {"x": -40, "y": -40}, "raycastTarget": false,
    "widgets": [{"kind": "canvasGroup", "alpha": 0.5, "interactable": false}],
    "children": [
      {"name": "Title", "anchor": {"x": 0.5, "y": 0}, "pivot": {"x": 0.5, "y": 0},
       "position": {"x": 0, "y": 20}, "size": {"x": 400, "y": 60},
       "widgets": [{"kind": "text", "text": "Chapter", "fontSize": 48,
                    "color": {"r": 1, "g": 0.5, "b": 0, "a": 1}, "alignment": "UpperLeft"}]},
      {"name": "Bar", "anchor": {"x": 0, "y": 0.5}, "pivot": {"x": 0, "y": 0.5},
       "size": {"x": 500, "y": 30},
       "widgets": [{"kind": "slider", "minValue": 0, "maxValue": 10, "value": 5, "fill": "Fill"}],
       "children": [{"name": "Fill", "anchor": {"x": 0, "y": 0}, "size": {"x": 0, "y": 0},
                     "widgets": [{"kind": "image", "sprite": "bar", "fillMethod": "Vertical",
                                  "fillOrigin": "Top", "fillAmount": 0.25}]}]},
      {"name": "List", "anchor": {"x": 0.5, "y": 1}, "size": {"x": 600, "y": 300},
       "widgets": [{"kind": "layout", "axis": "Horizontal", "spacing": 8}]},
      {"name": "Play", "anchor": {"x": 0.5, "y": 0.5}, "size": {"x": 200, "y": 100}, "active": false,
       "widgets": [{"kind": "image", "sprite": "button_bg"}, {"kind": "button", "interactable": false}]}
    ]
  }],
  "templates": [
    {"name": "Row", "anchor": {"x": 0, "y": 0}, "pivot": {"x": 0, "y": 0}, "size": {"x": 600, "y": 100},
     "children": [{"name": "Label", "anchor": {"x": 0.5, "y": 0.5}, "size": {"x": 500, "y": 80},
                   "widgets": [{"kind": "text", "text": "row"}]}]}
  ]
})";

TEST(UiLayoutBuilder, TheAuthoredFieldsReachTheWidgets) {
    Scene scene;
    UiCanvas& canvas = MakeCanvas(scene);
    const auto layout = Read(kScreen);
    // The layout's top-level elements become children of the canvas object, so their rects are
    // worked out against its 1080 x 1920 units.
    const UiLayoutInstance ui = BuildUiLayout(scene, *layout, &canvas.gameObject());

    UiElement* panel = ui.Find("Panel");
    ASSERT_NE(panel, nullptr);
    // Where the anchors are apart, size is added to the parent's size: 1080 - 40 = 1040 and 1920 -
    // 40 = 1880. The default centre pivot splits the 40 into a margin of 20 on each side.
    EXPECT_THAT(panel->CanvasRect(), RectNear(Rect(20, 20, 1040, 1880)));
    EXPECT_FALSE(panel->raycastTarget);
    const auto* group = panel->gameObject().GetComponent<UiCanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(group->interactable);

    UiText* title = ui.Bind(UiBinding<UiText>{"Title"});
    ASSERT_NE(title, nullptr);
    // The anchor is the middle of the panel's top edge, x = 20 + 1040 / 2 = 540. The pivot takes
    // off half the width, giving 340, and y is 20 + 20 = 40.
    EXPECT_THAT(title->element()->CanvasRect(), RectNear(Rect(340, 40, 400, 60)));
    EXPECT_EQ(title->text, "Chapter");
    EXPECT_EQ(title->fontSize, 48.0f);
    EXPECT_EQ(title->color, UiColor(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(title->alignment, UiAlignment::UpperLeft);
    // The panel's raycastTarget is false, but a child does not inherit it.
    EXPECT_TRUE(title->element()->raycastTarget);

    // A path from the top-level element works as well as the bare name used for Title.
    UiSlider* bar = ui.Bind(UiBinding<UiSlider>{"Panel/Bar"});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maxValue(), 10.0f);
    EXPECT_EQ(bar->value(), 5.0f);
    UiImage* fill = ui.Bind(UiBinding<UiImage>{"Panel/Bar/Fill"});
    ASSERT_NE(fill, nullptr);
    // The slider's "fill" is authored as a name, and building must turn it into a link to the
    // element made for that name.
    EXPECT_EQ(bar->fillElement(), fill->element());
    EXPECT_EQ(fill->sprite, "bar");
    EXPECT_EQ(fill->fillMethod, UiFillMethod::Vertical);
    EXPECT_EQ(fill->fillOrigin, UiFillOrigin::Top);
    // The slider stands at 5 of 10, yet the image keeps its authored 0.25: building does not write
    // the slider's value into the fill.
    EXPECT_EQ(fill->fillAmount(), 0.25f);

    auto* list = ui.Find("List")->gameObject().GetComponent<UiLayoutGroup>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->axis(), UiAxis::Horizontal);
    EXPECT_EQ(list->spacing, 8.0f);

    // Play is built inactive, and binding must still find it.
    UiButton* play = ui.Bind(UiBinding<UiButton>{"Play"});
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->interactable);
    EXPECT_FALSE(play->gameObject().activeSelf());
    EXPECT_EQ(play->gameObject().GetComponent<UiImage>()->sprite, "button_bg");

    // Templates are not built with the screen.
    EXPECT_EQ(ui.Find("Row"), nullptr);
    // An unknown path gives null rather than an error.
    EXPECT_EQ(ui.Find("Panel/Nothing"), nullptr);
}

TEST(UiLayoutBuilder, ATemplateInstantiatedTwiceGivesIndependentSubtrees) {
    Scene scene;
    UiCanvas& canvas = MakeCanvas(scene);
    UiLayouts layouts;
    layouts.Add(Read(kScreen));
    // The template is looked up by its own name across the added layouts. An unknown name gives an
    // invalid template, which callers can test with IsValid.
    const ObjectTemplate row = MakeUiTemplate(layouts, "Row");
    ASSERT_TRUE(row.IsValid());
    EXPECT_FALSE(MakeUiTemplate(layouts, "Column").IsValid());

    GameObject& first = scene.Instantiate(row, &canvas.gameObject());
    GameObject& second = scene.Instantiate(row, &canvas.gameObject());
    // An instance can be wrapped around roots made elsewhere. A path may begin with the root's own
    // name, as in "Row/Label", and a bare "Label" finds the same element.
    const UiLayoutInstance a({Ref<GameObject>(first)});
    const UiLayoutInstance b({Ref<GameObject>(second)});
    UiText* labelA = a.Bind(UiBinding<UiText>{"Row/Label"});
    UiText* labelB = b.Bind(UiBinding<UiText>{"Label"});
    ASSERT_NE(labelA, nullptr);
    ASSERT_NE(labelB, nullptr);
    EXPECT_NE(labelA, labelB);
    EXPECT_EQ(first.name(), "Row");

    // Text and position are changed on the first copy, so anything shared between the copies would
    // show up in the second.
    labelA->text = "changed";
    first.GetComponent<UiElement>()->anchoredPosition = Vec2{0.0f, 100.0f};
    EXPECT_EQ(labelB->text, "row");
    EXPECT_THAT(second.GetComponent<UiElement>()->CanvasRect(), RectNear(Rect(0, 0, 600, 100)));

    scene.Destroy(first);
    // The instance must notice that its root is destroyed and answer null. The other copy's lookup
    // is unaffected.
    EXPECT_EQ(a.Find("Label"), nullptr);
    EXPECT_EQ(b.Find("Label"), labelB->element());
}

}  // namespace
