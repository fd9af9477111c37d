/*
 * Keeps one table of 32 layer names and converts between names, indices and bit masks. Lookups and
 * changes reach it through Names(), which fills in the defaults on first use; changes last until
 * ResetNames.
 */
#include "engine/core/Layers.h"

#include <array>

namespace Engine {

namespace {

std::array<std::string, LayerMask::LayerCount> DefaultNames()
{
    std::array<std::string, LayerMask::LayerCount> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::LayerCount>& Names()
{
    static auto names = DefaultNames();
    return names;
}

} // namespace

void LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= LayerCount) return;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= LayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::NameToLayer(std::string_view name)
{
    // Unnamed layers, such as 3 by default, hold empty strings, so an empty query would otherwise
    // match one of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    std::uint32_t mask = 0;
    for (auto n : names) {
        const int layer = NameToLayer(n);
        // Unknown names add no bit. With the default names, "Water" and "UI" give 16 | 32 = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void LayerMask::ResetNames() { Names() = DefaultNames(); }

} // namespace Engine
