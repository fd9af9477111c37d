#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace Engine::detail {

// Active while Instantiate copies a tree: handles copied into the new objects that point
// inside the original tree are re-pointed at the matching copies.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void Map(const Object& from, Object& to);
    // Re-points tracked handles and stops tracking.
    void Apply();

    static CloneContext* Current();
    void Track(RefBase* ref) { m_Refs.insert(ref); }
    void Untrack(RefBase* ref) { m_Refs.erase(ref); }

private:
    static std::uint64_t Key(std::uint32_t index, std::uint32_t generation)
    {
        return (static_cast<std::uint64_t>(index) << 32) | generation;
    }

    CloneContext* m_Previous = nullptr;
    std::unordered_set<RefBase*> m_Refs;
    std::unordered_map<std::uint64_t, Object*> m_Map;
};

} // namespace Engine::detail
