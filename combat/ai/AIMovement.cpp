#include "combat/ai/AIMovement.h"

void AIMovement::HeardNoise(const Engine::Vector3& noisePosition)
{
    ++NoisesHeard;
    LastNoisePosition = noisePosition;
}
