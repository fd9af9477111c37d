#pragma once

#include "engine/platform/Random.h"

#include <climits>
#include <cstddef>
#include <vector>

// The pick every spawn and loot table shares: one integer drawn below the sum of the weights,
// and the first entry whose running sum exceeds it. An entry of weight 0 is never chosen.
namespace WeightedPick {

// The index of the entry owning `draw`; -1 when the weights run out first.
template <class Entry, class WeightOf>
int IndexForDraw(const std::vector<Entry>& entries, long long draw, WeightOf weightOf)
{
    long long running = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const long long weight = weightOf(entries[i]);
        if (weight > 0) running += weight;
        if (running > draw) return static_cast<int>(i);
    }
    return -1;
}

template <class Entry, class WeightOf>
long long TotalWeight(const std::vector<Entry>& entries, WeightOf weightOf)
{
    long long total = 0;
    for (const auto& entry : entries) {
        const long long weight = weightOf(entry);
        if (weight > 0) total += weight;
    }
    return total;
}

// Draws once (0 for an empty or weightless set) and picks; -1 for nothing.
template <class Entry, class WeightOf>
int Pick(const std::vector<Entry>& entries, WeightOf weightOf)
{
    long long total = TotalWeight(entries, weightOf);
    if (total > INT_MAX) total = INT_MAX;
    const int draw = Engine::Random::Range(0, static_cast<int>(total));
    return IndexForDraw(entries, draw, weightOf);
}

} // namespace WeightedPick
