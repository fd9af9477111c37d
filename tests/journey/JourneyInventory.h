#pragma once

#include <string_view>

namespace JourneySupport {

// Units of the named item in the player's inventory (kept apart: the storage headers and the
// UI text headers do not mix in one file).
int CountInventoryItem(std::string_view name);

} // namespace JourneySupport
