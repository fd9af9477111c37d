/*
 * Remaps linearly, with MinA and MaxA distinct: 5 from [0, 10] onto [0, 100] gives 500 / 10 = 50.
 */
#include "core/utilities/NumRemap.h"

namespace Brindlecap::Math {

float NumRemap::Remap(float Value, float MinA, float MaxA, float MinB, float MaxB)
{
    const float scaled = (Value - MinA) * (MaxB - MinB);
    return scaled / (MaxA - MinA) + MinB;
}

} // namespace Brindlecap::Math
