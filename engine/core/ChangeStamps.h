#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// Change counters of every object, side by side in one table, so code that keeps something
// worked out from an object (a world box, a culling result) can check it is still good with
// one read of a dense array instead of visiting the object, its transform and its components.
// Each object holds a slot for its life (its components know it). The counters only grow and
// a freed slot is bumped, so nothing read under an earlier owner of a slot matches a later one.
// Entries are read by slot and never kept by reference: creating an object may move them.
struct ChangeStamps {
    struct Entry {
        // The world pose: its own or a parent's move, turn or scale.
        std::uint64_t pose = 1;
        // Its components, the mesh its filter holds, a renderer switched on or off.
        std::uint64_t shape = 1;
    };

    static std::uint32_t Acquire();
    static void Release(std::uint32_t slot);
    static Entry Of(std::uint32_t slot) { return slot < s_Entries.size() ? s_Entries[slot] : Entry{}; }
    static void BumpPose(std::uint32_t slot)
    {
        if (slot < s_Entries.size()) ++s_Entries[slot].pose;
    }
    static void BumpShape(std::uint32_t slot)
    {
        if (slot < s_Entries.size()) ++s_Entries[slot].shape;
    }

    // Slot 0 belongs to components on no object; the table starts empty so that it is ready
    // before any static initialiser runs.
    static inline std::vector<Entry> s_Entries;
};

} // namespace Engine
