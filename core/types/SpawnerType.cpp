/*
 * Tells night spawn sets from the rest by their member names.
 */
#include "core/types/SpawnerType.h"

namespace Global::Types {

bool SpawnerType::IsNightType(ZombieSpawnSetDifficulty difficulty)
{
    // The search is case-sensitive and accepts the word at any position in the name.
    return EnumMemberName(difficulty).find("Night") != std::string_view::npos;
}

} // namespace Global::Types
