#pragma once
// UpgradeItem: one row of an upgrade panel: the upgrade's icon, name, current
// value, price and currency icon, and its buy button, enabled only while the
// price is affordable.
//
// Ownership: the widgets are authored references into the row's own subtree
// (bound by the template that makes the row); a reference that reads empty
// is skipped. Texts are written only when what they show changes, so a
// refresh that changes nothing allocates nothing.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "progression/upgrade_so.h"

namespace platform {
class UiButton;
class UiImage;
class UiText;
}  // namespace platform

class UpgradeItem final : public platform::Component {
public:
    platform::Ref<platform::UiImage> upgradeIcon;
    platform::Ref<platform::UiImage> upgradeBg;
    platform::Ref<platform::UiImage> upgradeCurrencyIcon;
    platform::Ref<platform::UiText> upgradeNameText;
    platform::Ref<platform::UiText> upgradeValueText;
    platform::Ref<platform::UiText> upgradePriceText;
    platform::Ref<platform::UiButton> upgradeBtn;
    // A copy: the row keeps what it sells even if the catalogue it came from goes.
    UpgradeSO upgradeSo;

    // Takes the upgrade and the side it is sold on, and shows its name and sprites.
    void Setup(const UpgradeSO& _upgradeSo, std::string_view currencyIcon,
               std::string_view bgSprite, bool isPerm);
    bool IsPermanent() const { return _isPermanent; }

    // Shows the numbers of one refresh. No price (a cost that is not finite,
    // or an upgrade the catalogue does not know) shows "-" and disables the
    // button; enabled is the affordability the caller worked out.
    void ShowNumbers(float value, std::optional<std::int32_t> price, bool enabled);
    // What the last ShowNumbers showed, for scripts and tests.
    std::optional<std::int32_t> shownPrice() const { return _priceShown; }
    bool isEnabled() const { return _enabledShown; }

private:
    bool _isPermanent = false;
    // What the texts show now; nothing until the first refresh.
    bool _hasShown = false;
    std::uint32_t _valueBitsShown = 0;
    std::optional<std::int32_t> _priceShown;
    bool _enabledShown = false;
};
