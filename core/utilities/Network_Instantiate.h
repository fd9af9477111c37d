#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace Engine {
class GameObject;
}

// Holds the blood and debris effect templates; the first live one is the Instance.
class Network_Instantiate : public Engine::MonoBehaviour {
    QV_COMPONENT(Network_Instantiate)
public:
    static Engine::Ref<Network_Instantiate> Instance;

    Engine::Ref<Engine::GameObject> bloodPrefab;
    Engine::Ref<Engine::GameObject> debrisPrefab;

    // A later copy removes itself (the component, not its object).
    void Awake() override;

private:
    Engine::Quaternion zeroRot = Engine::Quaternion::identity();
};
