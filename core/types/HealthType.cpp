#include "core/types/HealthType.h"

namespace Global::Types {

bool HealthType::IsTypeOf(SubHealthTypes specificType, HealthTypes isTypeOf)
{
    // Widened so that a band near the top of the int range cannot overflow.
    const auto specific = static_cast<std::int64_t>(specificType);
    const auto low = static_cast<std::int64_t>(isTypeOf);
    return low <= specific && specific < low + RANGE_PER_TYPE;
}

bool HealthType::IsLiving(HealthTypes healthType)
{
    const auto value = static_cast<std::int32_t>(healthType);
    return value >= 0 && value < static_cast<std::int32_t>(HealthTypes::Destroyable);
}

bool HealthType::IsLiving(SubHealthTypes subHealthType)
{
    const auto value = static_cast<std::int32_t>(subHealthType);
    return value >= 0 && value < static_cast<std::int32_t>(SubHealthTypes::Destroyable_All);
}

} // namespace Global::Types
