#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// Layers 0-31 with names, and 32-bit masks of them.
class LayerMask {
public:
    static constexpr int LayerCount = 32;
    // Every layer but "Ignore Raycast" (2).
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr std::uint32_t AllLayers = ~0u;

    LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}
    operator std::uint32_t() const { return value; }

    static void SetLayerName(int layer, std::string name);
    static std::string LayerToName(int layer);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static bool Contains(std::uint32_t mask, int layer)
    {
        return layer >= 0 && layer < LayerCount && (mask & (1u << layer)) != 0;
    }
    static void ResetNames();

    std::uint32_t value = 0;
};

} // namespace Engine
