#pragma once
// Building authored layouts (ui_layout.h) into the scene, and binding a
// controller's fields to the built elements by name or path.
//
// Bindings are checked when the layouts load, so a scene never meets a
// missing element: declare each as a UiBinding, check the list with
// CheckUiBindings when the assets load, and bind the same constants once
// the layout is built:
//
//   inline constexpr platform::UiBinding<platform::UiText> kHpText{"HpText"};
//   inline constexpr platform::UiBindingCheck kHudChecks[] = {kHpText.Check()};
//   ...
//   const platform::UiLayoutInstance hud = platform::BuildUiLayout(scene, layout, &canvas);
//   controller.hpText = hud.Bind(kHpText);

#include <cassert>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_layout_group.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace platform {

// The widget kind a component type is bound as; none for a bare UiElement.
template <class T>
constexpr std::optional<UiWidgetKind> UiWidgetKindOf() {
    if constexpr (std::is_same_v<T, UiElement>) {
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, UiText>) {
        return UiWidgetKind::Text;
    } else if constexpr (std::is_same_v<T, UiImage>) {
        return UiWidgetKind::Image;
    } else if constexpr (std::is_same_v<T, UiButton>) {
        return UiWidgetKind::Button;
    } else if constexpr (std::is_same_v<T, UiSlider>) {
        return UiWidgetKind::Slider;
    } else if constexpr (std::is_same_v<T, UiCanvasGroup>) {
        return UiWidgetKind::CanvasGroup;
    } else {
        static_assert(std::is_same_v<T, UiLayoutGroup>, "not a UI widget type");
        return UiWidgetKind::Layout;
    }
}

// A controller field's element: a path or a name (see FindUiNode) and the
// component type the field holds.
template <class T>
struct UiBinding {
    std::string_view path;

    constexpr UiBindingCheck Check() const { return {path, UiWidgetKindOf<T>()}; }
};

// The elements one BuildUiLayout (or one template instance) made. Holds
// checked handles, so it may outlive what it found.
class UiLayoutInstance {
public:
    UiLayoutInstance() = default;
    explicit UiLayoutInstance(std::vector<Ref<GameObject>> roots) : _roots(std::move(roots)) {}

    const std::vector<Ref<GameObject>>& roots() const { return _roots; }

    // The element pathOrName names, as FindUiNode finds nodes; for a bare
    // name the first in depth-first order. nullptr when none.
    UiElement* Find(std::string_view pathOrName) const;

    // The T on the bound element. A binding that was checked when the
    // layouts loaded always finds it; an unchecked one that does not asserts
    // (and reads nullptr without asserts).
    template <class T>
    T* Bind(UiBinding<T> binding) const {
        UiElement* element = Find(binding.path);
        T* found = nullptr;
        if constexpr (std::is_same_v<T, UiElement>) {
            found = element;
        } else if (element != nullptr) {
            found = element->gameObject().GetComponent<T>();
        }
        assert(found && "bound an element that CheckUiBindings did not check");
        return found;
    }

private:
    std::vector<Ref<GameObject>> _roots;
};

// Builds layout's elements under parent (nullptr: as roots), in one build.
UiLayoutInstance BuildUiLayout(Scene& scene, const UiLayout& layout, GameObject* parent);

// Makes object, which has no UI yet, into node: its element, its widgets and
// its children. Templates build through this.
void BuildUiNodeInto(GameObject& object, const UiNodeData& node);

// A template that builds the layout's template of that name, for
// Scene::Instantiate; each instance is a subtree of its own. Invalid
// (IsValid() false) when no layout holds the name. The template keeps the
// layout alive.
ObjectTemplate MakeUiTemplate(const UiLayouts& layouts, std::string_view templateName);

}  // namespace platform
