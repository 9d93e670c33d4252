#pragma once
// MainMenuSection: the location, the player's level record and the play
// button. Setup also frames the menu camera on the hero's permanent attack
// range, so a bought range shows at once.

#include "platform/core/ref.h"
#include "platform/event/event.h"
#include "ui/menu/menu_section.h"

namespace platform {
class UiButton;
class UiText;
}  // namespace platform

class MainMenuSection final : public MenuSection {
public:
    static constexpr const char* kChapterLabel = "Chapter 1";
    static constexpr const char* kChapterName = "Ancient Ruins";

    platform::Ref<platform::UiButton> playButton;
    platform::Ref<platform::UiText> currentChapterNameText;
    platform::Ref<platform::UiText> currentChapterLabelText;
    platform::Ref<platform::UiText> currentLevelText;

    void Setup() override;
    void CloseSection() override;

protected:
    void OnDestroyed() override;

private:
    platform::Subscription _playClick;
};
