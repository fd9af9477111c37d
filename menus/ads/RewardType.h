/*
 * Names the rewards that ad requests and reward listeners share.
 */
#pragma once

#include <cstdint>

class RewardType {
public:
    enum class Reward : std::int32_t { SupportGift = 0, MilitaryOccupation = 1 };
};
