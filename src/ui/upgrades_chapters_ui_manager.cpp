/*
 * Builds a row of chapter tabs under a given holder and tracks which one is selected.
 * SetupChapters removes the previous row, makes a tab for each catalogue chapter and routes its
 * chapterSelected into SelectChapter, which moves _currChapterItem, restyles the tabs and reports
 * through chapterChanged or allChaptersDeselected. Listeners that need the first selection must
 * subscribe before SetupChapters, because needSelectFirst makes that selection inside the call.
 */
#include "ui/upgrades_chapters_ui_manager.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "progression/upgrades_manager.h"

void UpgradesChaptersUIManager::OnCreated() { instance = this; }

void UpgradesChaptersUIManager::OnDestroyed() {
    // The tabs may outlive us for the rest of the frame; their clicks must
    // not reach a destroyed manager.
    _tabListeners.clear();
    // Creation overwrites instance without a test, so a newer manager may hold it by now; its
    // registration is left alone.
    if (instance == this) instance = nullptr;
}

void UpgradesChaptersUIManager::SetupChapters(platform::GameObject& holder, bool needSelectFirst,
                                              bool canDeselectAllChapters) {
    // Done before the checks below, so a set-up that fails leaves no tabs from an earlier holder
    // behind.
    ClearItems();
    _canDeselectAllChapters = canDeselectAllChapters;
    const UpgradesManager* upgrades = UpgradesManager::instance;
    if (!upgrades) {
        platform::Log::Error("There is no upgrades manager; no chapter tabs are built");
        return;
    }
    if (!chapterItemPref.IsValid()) {
        platform::Log::Error("The chapter tab template is missing; no chapter tabs are built");
        return;
    }
    for (const UpgradesChapterSO& chapter : upgrades->UpgradesChapters()) {
        platform::GameObject& tab = scene().Instantiate(chapterItemPref, &holder);
        UpgradesChapterItem* item = tab.GetComponent<UpgradesChapterItem>();
        if (!item) {
            platform::Log::Error("The chapter tab template makes no chapter tab");
            scene().Destroy(tab);
            // Stops instead of skipping, since every further tab would come from the same
            // template; nothing is selected in that case.
            return;
        }
        item->SetupChapter(chapter);
        tab.SetName("ChapterTab_" + ToString(chapter.upgradeChapterType));
        // The listener keeps a Ref and not the raw pointer, so a tab that has gone reads empty and
        // selects nothing.
        _tabListeners.push_back(platform::Subscribe(
            item->chapterSelected, [this, tabRef = platform::Ref<UpgradesChapterItem>(item)] {
                if (UpgradesChapterItem* tapped = tabRef.Get()) SelectChapter(*tapped);
            }));
        _chapterItems.emplace_back(item);
    }
    // Nothing is selected yet, so every tab starts fading to its deselected look; selecting the
    // first one below replaces that tab's fade.
    UpdateChapterItems();
    if (!needSelectFirst) return;
    UpgradesChapterItem* first = _chapterItems.empty() ? nullptr : _chapterItems.front().Get();
    if (!first) {
        platform::Log::Error("The upgrade catalogue has no chapter to select");
        return;
    }
    SelectChapter(*first);
}

void UpgradesChaptersUIManager::ClearItems() {
    // Listeners go before the tabs, so no click on a tab being removed can reach SelectChapter.
    _tabListeners.clear();
    for (const platform::Ref<UpgradesChapterItem>& item : _chapterItems) {
        if (UpgradesChapterItem* tab = item.Get()) scene().Destroy(tab->gameObject());
    }
    _chapterItems.clear();
    _currChapterItem.Reset();
}

void UpgradesChaptersUIManager::SelectChapter(UpgradesChapterItem& upgradeChapterItem) {
    // Raised whenever a tap finds nothing selected, so it comes again after a full deselection or
    // a rebuild.
    if (!_currChapterItem) firstChapterSelected.Invoke();
    // Read after the event: its listeners may have changed the selection.
    const bool isSelected = _currChapterItem == &upgradeChapterItem;
    if (isSelected && !_canDeselectAllChapters) return;
    if (!isSelected) {
        // Sent before _currChapterItem moves: a listener that asks SelectedChapter still gets the
        // previous chapter and should use the type it is passed.
        chapterChanged.Invoke(upgradeChapterItem.upgradeChapterType);
        _currChapterItem = &upgradeChapterItem;
        UpdateChapterItems();
        return;
    }
    // Reached when the selected tab is tapped and deselecting is allowed. Here the state changes
    // before the event, so listeners of allChaptersDeselected already find no chapter selected.
    _currChapterItem.Reset();
    UpdateChapterItems();
    allChaptersDeselected.Invoke();
}

void UpgradesChaptersUIManager::UpdateChapterItems() {
    // Null when nothing is selected; no live tab equals it, so all of them fade to the deselected
    // look.
    const UpgradesChapterItem* selected = _currChapterItem.Get();
    for (const platform::Ref<UpgradesChapterItem>& item : _chapterItems) {
        if (UpgradesChapterItem* tab = item.Get()) tab->ChangeSelection(tab == selected);
    }
}

std::optional<UpgradeChapterType> UpgradesChaptersUIManager::SelectedChapter() const {
    // A selected tab that has since been destroyed also reads empty, and the answer is then the
    // same as for no selection.
    if (const UpgradesChapterItem* selected = _currChapterItem.Get())
        return selected->upgradeChapterType;
    return std::nullopt;
}
