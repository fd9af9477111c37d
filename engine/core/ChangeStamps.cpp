/*
 * Hands out slots in the table of change counters, taking the most recently freed one before
 * growing the table.
 */
#include "engine/core/ChangeStamps.h"

namespace Engine {

namespace {
std::vector<std::uint32_t>& FreeSlots()
{
    static std::vector<std::uint32_t> free;
    return free;
}
} // namespace

std::uint32_t ChangeStamps::Acquire()
{
    // The first call fills slot 0, which no object gets, so the first slot handed out is 1.
    if (s_Entries.empty()) s_Entries.emplace_back();
    auto& free = FreeSlots();
    if (!free.empty()) {
        const std::uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    s_Entries.push_back(Entry{});
    return static_cast<std::uint32_t>(s_Entries.size() - 1);
}

void ChangeStamps::Release(std::uint32_t slot)
{
    if (slot == 0 || slot >= s_Entries.size()) return;
    BumpPose(slot);
    BumpShape(slot);
    FreeSlots().push_back(slot);
}

} // namespace Engine
