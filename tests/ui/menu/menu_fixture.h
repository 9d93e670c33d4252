#pragma once
// The real game scene in the menu, driven through its UI: taps land on the
// screen point of an element, so a hidden, covered or locked button does
// not click.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_find.h"
#include "support/game_fixture.h"
#include "ui/menu/menu_section.h"
#include "ui/menu/menu_sections_controller.h"
#include "ui/menu/menu_ui_controller.h"

namespace menu_test {

class MenuGame : public GameFixture {
public:
    // Builds the scene and runs the menu's first frame.
    void StartMenu() {
        Start();
        StepFrames(1);
    }

    platform::Scene& scene() const { return engine->scene(); }

    // A press and release at the centre of the element named `name`, applied
    // in the next frame (taps queued before one frame land in that frame).
    void QueueTap(std::string_view name) {
        platform::UiElement* element = platform::FindElement(scene(), name);
        ASSERT_NE(element, nullptr) << name;
        ASSERT_TRUE(element->gameObject().activeInHierarchy()) << name << " is hidden";
        const platform::Vec2 point = element->ScreenRect().Center();
        scene().input().Queue(platform::PointerEvent{platform::PointerPhase::Pressed, point});
        scene().input().Queue(platform::PointerEvent{platform::PointerPhase::Released, point});
    }
    void Tap(std::string_view name) {
        QueueTap(name);
        StepFrames(1);
    }

    MenuSection* Section() const { return MenuSectionsController::instance->currentMenuSection(); }
    // The live sections under the sections area.
    int SectionsShown() const {
        int count = 0;
        platform::GameObject* holder = MenuSectionsController::instance->menuSectionsHolder.Get();
        for (platform::Transform* child : holder->transform().children()) {
            if (!child->gameObject().IsDestroyed() &&
                child->gameObject().GetComponent<MenuSection>() != nullptr) {
                ++count;
            }
        }
        return count;
    }
    platform::GameObject* Badge() const {
        platform::GameObject* tab = scene().FindObject("MenuTab_PermanentUpgrades");
        return tab ? tab->FindChild("Badge") : nullptr;
    }
    bool BadgeShown() const { return Badge() != nullptr && Badge()->activeSelf(); }
};

}  // namespace menu_test
