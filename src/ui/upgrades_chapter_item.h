#pragma once
// UpgradesChapterItem: one chapter tab of an upgrade panel. Its button raises
// chapterSelected; the chapter manager decides what a tap means.
//
// Ownership: the widgets are authored references into the tab's own subtree
// (bound by the template that makes the tab); a reference that reads empty
// is skipped.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "platform/tween/tween.h"
#include "progression/upgrade_so.h"

namespace platform {
class UiButton;
class UiCanvasGroup;
class UiImage;
}  // namespace platform

class UpgradesChapterItem final : public platform::Component {
public:
    platform::Ref<platform::UiCanvasGroup> canvasGroup;
    platform::Ref<platform::UiButton> selectButton;
    platform::Ref<platform::UiImage> chapterIcon;
    platform::Ref<platform::UiImage> bgIcon;
    // Raised when the tab's button is clicked.
    platform::Event<> chapterSelected;
    UpgradeChapterType upgradeChapterType = UpgradeChapterType::Combat;

    // Takes the chapter's type and sprites and starts listening to the button.
    void SetupChapter(const UpgradesChapterSO& chapter);
    // Fades the tab to full opacity (selected) or 0.4 over 0.2 s of game
    // time; a fade still running is replaced.
    void ChangeSelection(bool flag);

protected:
    void OnDestroyed() override;

private:
    platform::Subscription _buttonListener;
    platform::Tween _selectionFade;
};
