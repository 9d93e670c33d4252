/*
 * Fills one upgrade row in two stages: Setup stores the upgrade and writes what stays fixed, and
 * ShowNumbers writes the value, price and button state at each refresh. Setup has to come first,
 * because the value is formatted with the stored upgrade's valueFormat. It also clears _hasShown,
 * which forces the next refresh to write both texts for the new upgrade.
 */
#include "ui/upgrade_item.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <string>

#include "effects/value_format.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

void UpgradeItem::Setup(const UpgradeSO& _upgradeSo, std::string_view currencyIcon,
                        std::string_view bgSprite, bool isPerm) {
    upgradeSo = _upgradeSo;
    _isPermanent = isPerm;
    _hasShown = false;
    if (platform::UiText* name = upgradeNameText.Get()) name->text = upgradeSo.upgradeName;
    if (platform::UiImage* icon = upgradeIcon.Get()) icon->sprite = upgradeSo.upgradeIcon;
    if (platform::UiImage* currency = upgradeCurrencyIcon.Get()) currency->sprite = currencyIcon;
    if (platform::UiImage* bg = upgradeBg.Get()) bg->sprite = bgSprite;
}

void UpgradeItem::ShowNumbers(float value, std::optional<std::int32_t> price, bool enabled) {
    const bool canBuy = enabled && price.has_value();
    if (platform::UiButton* button = upgradeBtn.Get()) button->interactable = canBuy;
    _enabledShown = canBuy;
    // Compared by bits, so a NaN value is written once rather than every time.
    const std::uint32_t valueBits = std::bit_cast<std::uint32_t>(value);
    // Bits are stricter than ==: 0.0f and -0.0f compare equal as floats but count as a change
    // here.
    const bool valueChanged = !_hasShown || valueBits != _valueBitsShown;
    // Two empty prices are equal, so a row already showing "-" is left alone; going from 50 to no
    // price is a change.
    const bool priceChanged = !_hasShown || price != _priceShown;
    _hasShown = true;
    _valueBitsShown = valueBits;
    _priceShown = price;
    if (valueChanged) {
        if (platform::UiText* text = upgradeValueText.Get())
            text->text = FormatValue(upgradeSo.valueFormat, value);
    }
    if (priceChanged) {
        if (platform::UiText* text = upgradePriceText.Get()) {
            if (!price) {
                text->text = "-";
            } else {
                // Plain digits through a buffer into the text's own storage.
                char buffer[16];
                // The longest 32-bit value, -2147483648, takes 11 characters, so 16 are enough.
                // format_to_n adds no terminator and returns the untruncated length, hence the
                // explicit count and the min.
                const auto written = fmt::format_to_n(buffer, sizeof(buffer), "{}", *price);
                text->text.assign(buffer, std::min(written.size, sizeof(buffer)));
            }
        }
    }
}
