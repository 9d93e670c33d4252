#pragma once
// UpgradesChaptersUIManager: the chapter tabs of an upgrade panel (the HUD's
// or the permanent-upgrades section's), the selected chapter, and three
// events that report what a tap did.
//
// Ownership: the tabs are scene objects under the holder the caller passes
// and die with it; this manager refers to them through checked handles and
// counts a destroyed tab as absent (a destroyed selected tab is no
// selection). It holds its listeners on the tabs and drops them when it is
// destroyed.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "progression/upgrade_type.h"
#include "ui/upgrades_chapter_item.h"

namespace platform {
class GameObject;
}

class UpgradesChaptersUIManager final : public platform::Component {
public:
    // The last manager created; cleared when that one is destroyed.
    static inline UpgradesChaptersUIManager* instance = nullptr;

    // Builds one tab: an object carrying an UpgradesChapterItem at its root.
    platform::ObjectTemplate chapterItemPref;

    // A tab became the selected one; listeners still see the old selection.
    platform::Event<UpgradeChapterType> chapterChanged;
    // The selected tab was tapped again where that clears the selection.
    platform::Event<> allChaptersDeselected;
    // A tab was tapped while none was selected.
    platform::Event<> firstChapterSelected;

    // Rebuilds the tabs under holder, one per chapter of the catalogue, in
    // tab order; each root is named ChapterTab_<chapter type>. With
    // needSelectFirst the first tab is selected at once (an error line when
    // the catalogue has no chapter). canDeselectAllChapters: tapping the
    // selected tab clears the selection.
    void SetupChapters(platform::GameObject& holder, bool needSelectFirst,
                       bool canDeselectAllChapters);
    // Destroys the tabs still standing; the selection is then none.
    void ClearItems();
    // What a tap on the tab does (see the events above).
    void SelectChapter(UpgradesChapterItem& upgradeChapterItem);
    // Fades the selected tab in and every other tab out.
    void UpdateChapterItems();

    // The selected tab's chapter, or none.
    std::optional<UpgradeChapterType> SelectedChapter() const;
    // The tabs of the last SetupChapters, destroyed ones included (they read empty).
    const std::vector<platform::Ref<UpgradesChapterItem>>& chapterItems() const {
        return _chapterItems;
    }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::vector<platform::Ref<UpgradesChapterItem>> _chapterItems;
    platform::Ref<UpgradesChapterItem> _currChapterItem;
    bool _canDeselectAllChapters = false;
    // One per tab, on its chapterSelected.
    std::vector<platform::Subscription> _tabListeners;
};
