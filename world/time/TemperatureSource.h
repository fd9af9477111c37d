#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class IHealth;

// A trigger volume that warms or cools the bodies inside it (a fire, a cold store).
class TemperatureSource : public Engine::MonoBehaviour {
    QV_COMPONENT(TemperatureSource)

public:
    float Temperature = 0.0f;
    float HeatResistBuff = 0.0f;
    float ColdResistBuff = 0.0f;
    std::vector<Engine::Ref<IHealth>> receivers;

    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;
    // A source switched off or gone must not leave its warmth on anybody.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Release(IHealth& health) const;
    void ReleaseAll();
};
