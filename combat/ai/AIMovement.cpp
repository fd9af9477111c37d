#include "combat/ai/AIMovement.h"

#include "engine/core/GameObject.h"

void AIMovement::HeardNoise(const Engine::Vector3& noisePosition)
{
    ++NoisesHeard;
    LastNoisePosition = noisePosition;
}

void AIMovement::ToggleExistence(bool value)
{
    Engine::GameObject* object = gameObject();
    if (object == nullptr || object->activeSelf() == value) return;
    object->SetActive(value);
}
