/*
 * Turns authored nodes into scene objects and finds the built elements again by path or name.
 * BuildUiLayout creates an object for each top-level node and passes it to BuildUiNodeInto, which
 * adds the element, the widgets and then the children by recursion. UiLayoutInstance keeps handles
 * to the top-level objects and searches below them on request. MakeUiTemplate wraps the same node
 * builder for later instantiation, so layouts and templates are built alike.
 */
#include "platform/ui/ui_layout_builder.h"

#include <string>
#include <variant>

namespace platform {

namespace {

// One step of a path. A child of the right name but without a UiElement is passed over, and a
// later sibling may still match.
UiElement* UiChildNamed(const GameObject& object, std::string_view name) {
    for (Transform* child : object.transform().children()) {
        GameObject& childObject = child->gameObject();
        if (childObject.IsDestroyed() || childObject.name() != name) continue;
        if (UiElement* element = childObject.GetComponent<UiElement>()) return element;
    }
    return nullptr;
}

// Depth-first, parent before children. It also descends through objects that carry no UiElement.
UiElement* FirstNamedBelow(const GameObject& object, std::string_view name) {
    for (Transform* child : object.transform().children()) {
        GameObject& childObject = child->gameObject();
        if (childObject.IsDestroyed()) continue;
        UiElement* element = childObject.GetComponent<UiElement>();
        if (element && childObject.name() == name) return element;
        if (UiElement* deeper = FirstNamedBelow(childObject, name)) return deeper;
    }
    return nullptr;
}

// The element pathOrName names among scope's objects, as FindUiNode reads it.
template <class Scope>
UiElement* FindInObjects(const Scope& scope, std::string_view pathOrName) {
    // For a bare name the first match wins and duplicates go unreported, unlike FindUiNode, which
    // demands a single one.
    const std::size_t slash = pathOrName.find('/');
    if (slash == std::string_view::npos) {
        for (GameObject* root : scope) {
            // Entries may be null, since UiLayoutInstance::Find passes on whatever its handles
            // yield.
            if (root == nullptr) continue;
            UiElement* element = root->GetComponent<UiElement>();
            if (element && root->name() == pathOrName) return element;
            if (UiElement* below = FirstNamedBelow(*root, pathOrName)) return below;
        }
        return nullptr;
    }
    const std::string_view first = pathOrName.substr(0, slash);
    UiElement* at = nullptr;
    for (GameObject* root : scope) {
        // A root of this name without a UiElement leaves at null, so the loop goes on to the next
        // root.
        if (root != nullptr && root->name() == first) at = root->GetComponent<UiElement>();
        if (at != nullptr) break;
    }
    std::string_view rest = pathOrName.substr(slash + 1);
    // at moves down one segment per pass. For "A/B/C" it starts on A with "B/C" left, moves to B,
    // then to C, where no slash remains and the result is returned even if null. A missing middle
    // segment ends the loop.
    while (at != nullptr) {
        const std::size_t next = rest.find('/');
        at = UiChildNamed(at->gameObject(), rest.substr(0, next));
        if (next == std::string_view::npos) return at;
        rest = rest.substr(next + 1);
    }
    return nullptr;
}

// Visitor for UiWidgetData with one overload per alternative; std::visit will not compile if a new
// alternative has none that accepts it.
struct AddWidget {
    GameObject& object;

    void operator()(const UiTextData& data) const {
        auto& text = object.AddComponent<UiText>();
        text.text = data.text;
        text.fontSize = data.fontSize;
        text.color = data.color;
        text.alignment = data.alignment;
    }
    void operator()(const UiImageData& data) const {
        auto& image = object.AddComponent<UiImage>();
        image.sprite = data.sprite;
        image.color = data.color;
        image.fillMethod = data.fillMethod;
        image.fillOrigin = data.fillOrigin;
        image.fillClockwise = data.fillClockwise;
        image.preserveAspect = data.preserveAspect;
        // Goes through the setter, so an authored amount outside the range is clamped: 1.5 becomes
        // 1.
        image.SetFillAmount(data.fillAmount);
    }
    void operator()(const UiButtonData& data) const {
        object.AddComponent<UiButton>().interactable = data.interactable;
    }
    // The fill is set once the children are built.
    void operator()(const UiSliderData& data) const {
        auto& slider = object.AddComponent<UiSlider>();
        slider.SetRange(data.minValue, data.maxValue);
        slider.SetValueWithoutNotify(data.value);
    }
    void operator()(const UiCanvasGroupData& data) const {
        auto& group = object.AddComponent<UiCanvasGroup>();
        group.SetAlpha(data.alpha);
        group.interactable = data.interactable;
        group.blocksRaycasts = data.blocksRaycasts;
    }
    void operator()(const UiLayoutGroupData& data) const {
        UiLayoutGroup* layoutGroup = nullptr;
        // The axis is expressed by the choice of component class. The other settings are common to
        // both, so they are written through the base reference below.
        if (data.axis == UiAxis::Horizontal) {
            layoutGroup = &object.AddComponent<UiHorizontalLayout>();
        } else {
            layoutGroup = &object.AddComponent<UiVerticalLayout>();
        }
        UiLayoutGroup& layout = *layoutGroup;
        layout.spacing = data.spacing;
        layout.padding = data.padding;
        layout.childAlignment = data.childAlignment;
        layout.controlChildWidth = data.controlChildWidth;
        layout.controlChildHeight = data.controlChildHeight;
    }
};

}  // namespace

UiElement* UiLayoutInstance::Find(std::string_view pathOrName) const {
    std::vector<GameObject*> scope;
    scope.reserve(_roots.size());
    // Handles are resolved anew on each call, so the search sees the objects as they are now.
    for (const Ref<GameObject>& root : _roots) scope.push_back(root.Get());
    return FindInObjects(scope, pathOrName);
}

void BuildUiNodeInto(GameObject& object, const UiNodeData& node) {
    // Stays in scope until the function returns, so the widgets, the children, the slider's fill
    // and the active flag are all set within it. The recursive calls nest their own inside.
    Scene::Build build(object.scene());
    // The element first: widgets would add one of their own.
    UiElement& element = object.AddComponent<UiElement>();
    element.anchorMin = node.anchorMin;
    element.anchorMax = node.anchorMax;
    element.pivot = node.pivot;
    element.anchoredPosition = node.position;
    element.sizeDelta = node.size;
    element.raycastTarget = node.raycastTarget;
    for (const UiWidgetData& widget : node.widgets) std::visit(AddWidget{object}, widget);
    for (const UiNodeData& child : node.children)
        BuildUiNodeInto(object.scene().CreateObject(child.name, &object), child);
    // The fill names an element below the slider, so it can be resolved only after the children
    // exist. The search starts from the children: "Area/Fill" means the child Area, then its child
    // Fill.
    if (const UiWidgetData* widget = node.Widget(UiWidgetKind::Slider)) {
        const std::string& fill = std::get<UiSliderData>(*widget).fill;
        if (!fill.empty()) {
            std::vector<GameObject*> children;
            for (Transform* child : object.transform().children())
                children.push_back(&child->gameObject());
            object.GetComponent<UiSlider>()->SetFillElement(FindInObjects(children, fill));
        }
    }
    // Comes last, when the subtree is complete. An active node leaves the object's flag untouched.
    if (!node.active) object.SetActive(false);
}

UiLayoutInstance BuildUiLayout(Scene& scene, const UiLayout& layout, GameObject* parent) {
    Scene::Build build(scene);
    std::vector<Ref<GameObject>> roots;
    roots.reserve(layout.elements.size());
    for (const UiNodeData& node : layout.elements) {
        GameObject& object = scene.CreateObject(node.name, parent);
        BuildUiNodeInto(object, node);
        // Roots keep the order of layout.elements, which is also the order in which Find searches
        // them.
        roots.emplace_back(object);
    }
    return UiLayoutInstance(std::move(roots));
}

ObjectTemplate MakeUiTemplate(const UiLayouts& layouts, std::string_view templateName) {
    std::shared_ptr<const UiLayout> owner = layouts.FindTemplateOwner(templateName);
    if (owner == nullptr) return {};
    // The lambda owns a share of the layout and a copy of the name, because the string_view may
    // not outlive this call. The lookup inside cannot return null: the owner was chosen for
    // holding this name, and the layout is const.
    return ObjectTemplate(std::string(templateName),
                          [owner, name = std::string(templateName)](GameObject& root) {
                              BuildUiNodeInto(root, *owner->FindTemplate(name));
                          });
}

}  // namespace platform
