#include "core/utilities/IdIncrementer.h"

#include <limits>

int IdIncrementer::ID()
{
    const int current = _idIndex;
    // Wraps at the top of the int range instead of overflowing.
    _idIndex = current == std::numeric_limits<int>::max() ? std::numeric_limits<int>::min() : current + 1;
    return current;
}
