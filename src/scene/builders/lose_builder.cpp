/*
 * Builds the end-of-run window from its layout and hands its texts and bonus button to
 * EndGameWindowController. The controller is created under the shared UI managers object, apart
 * from the window it drives. CheckLoseLayout must have passed first, since the build uses the
 * found layout directly.
 */
#include "scene/builders/lose_builder.h"

#include "platform/ui/ui_layout_builder.h"
#include "scene/builders/layout_checks.h"
#include "scene/builders/ui_manager_builder.h"
#include "ui/end_game_window_controller.h"

namespace builders {

namespace {

using platform::UiBinding;

constexpr const char* kLoseLayout = "lose";

// This element is the window's root, which BuildLoseWindow returns.
constexpr UiBinding<platform::UiElement> kLosePart{"LosePart"};
constexpr UiBinding<platform::UiText> kEndChapterNameText{"EndChapterNameText"};
constexpr UiBinding<platform::UiText> kEndLevelText{"EndLevelText"};
constexpr UiBinding<platform::UiText> kEndGoldText{"EndGoldText"};
constexpr UiBinding<platform::UiButton> kBonusButton{"BonusButton"};
constexpr UiBinding<platform::UiText> kBonusButtonText{"BonusButtonText"};
constexpr UiBinding<platform::UiButton> kReturnButton{"ReturnButton"};

// Each binding used in BuildLoseWindow is listed here; a new one must be added to both places.
constexpr platform::UiBindingCheck kLoseChecks[] = {
    kLosePart.Check(),    kEndChapterNameText.Check(), kEndLevelText.Check(), kEndGoldText.Check(),
    kBonusButton.Check(), kBonusButtonText.Check(),    kReturnButton.Check(),
};

}  // namespace

void CheckLoseLayout(const platform::UiLayouts& layouts, const std::filesystem::path& uiFolder) {
    const platform::UiLayout& lose = RequireUiLayout(layouts, uiFolder, kLoseLayout);
    // The missing file is dealt with one line earlier, so this check deals only with elements and
    // their widgets.
    platform::CheckUiBindings(lose, lose.elements, kLoseChecks);
}

platform::GameObject& BuildLoseWindow(platform::Scene& scene, const GameContext& context,
                                      platform::GameObject& canvas) {
    // Checked when the assets loaded (CheckLoseLayout).
    const platform::UiLayout& layout = *context.assets.uiLayouts->Find(kLoseLayout);
    const platform::UiLayoutInstance ui = platform::BuildUiLayout(scene, layout, &canvas);

    EndGameWindowController& window =
        scene.CreateObject("EndGameWindowController", &UiManagersObject(scene))
            .AddComponent<EndGameWindowController>();
    // The controller receives references to widgets that already exist, because the layout was
    // built before it.
    window.currentChapterNameText = ui.Bind(kEndChapterNameText);
    window.currentLevelText = ui.Bind(kEndLevelText);
    window.goldEarnedAmountText = ui.Bind(kEndGoldText);
    window.goldBonusBtn = ui.Bind(kBonusButton);
    window.goldBonusBtnText = ui.Bind(kBonusButtonText);
    // The return button is wired here and not stored in the controller. The handler holds a Ref
    // instead of a plain reference and asks it for the object on each click, so a click after the
    // controller is gone does nothing.
    ui.Bind(kReturnButton)->onClick.Add([controller = platform::Ref(window)] {
        if (EndGameWindowController* live = controller.Get()) live->ReturnToMenu();
    });
    return ui.Bind(kLosePart)->gameObject();
}

}  // namespace builders
