/*
 * Runs one chapter tab: it takes over the chapter's type and sprites, passes button clicks on as
 * chapterSelected and fades when told to change its selection. The tab keeps no selected flag of
 * its own; that state belongs to the caller of ChangeSelection.
 */
#include "ui/upgrades_chapter_item.h"

#include "platform/core/scene.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"

namespace {

constexpr float kSelectedAlpha = 1.0f;
constexpr float kDeselectedAlpha = 0.4f;
constexpr float kSelectionFadeDuration = 0.2f;

}  // namespace

void UpgradesChapterItem::SetupChapter(const UpgradesChapterSO& chapter) {
    upgradeChapterType = chapter.upgradeChapterType;
    if (platform::UiImage* icon = chapterIcon.Get()) icon->sprite = chapter.chapterIconSprite;
    if (platform::UiImage* bg = bgIcon.Get()) bg->sprite = chapter.chapterBgSprite;
    if (platform::UiButton* button = selectButton.Get()) {
        // Assigning replaces an earlier listener, so a second set-up does not
        // make one click count twice.
        _buttonListener =
            platform::Subscribe(button->onClick, [this] { chapterSelected.Invoke(); });
    }
}

void UpgradesChapterItem::ChangeSelection(bool flag) {
    platform::UiCanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    // Two fades at once would fight over the alpha.
    _selectionFade.Kill();
    // Starts from the present alpha, so a fade cut off at 0.7 goes on from 0.7 without a jump.
    _selectionFade = scene().Service<platform::TweenSystem>().Float(
        *group, group->alpha(), flag ? kSelectedAlpha : kDeselectedAlpha, kSelectionFadeDuration,
        [group](float alpha) { group->SetAlpha(alpha); });
}

void UpgradesChapterItem::OnDestroyed() {
    _buttonListener.Reset();
    // The fade's callback writes through a raw group pointer, so it must not keep running once the
    // tab is gone.
    _selectionFade.Kill();
}
