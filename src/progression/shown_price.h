#pragma once
// ShownPrice: the price an upgrade row shows and its buy button compares,
// made from the formula's cost. Every place that turns a cost into a price
// goes through here, so the row, its button and the simulated player agree.

#include <cstdint>
#include <optional>

// The cost rounded half to even into a 32-bit int (10.5 shows 10, 11.5
// shows 12). A cost whose rounding would leave the int range saturates at
// its end (2^31 − 1, or −2^31 for a cost that far below 0) instead of
// wrapping into a bargain. A cost that is not finite has no price: nothing,
// and the row's button stays disabled.
std::optional<std::int32_t> ShownPrice(float cost);
