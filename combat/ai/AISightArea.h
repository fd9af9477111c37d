#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

#include <string>
#include <vector>

class AISetup;

// The AI's sight sphere: collects the sight triggers of wanted characters that enter it and, every
// third frame while it holds any, has the brain look at each of them.
class AISightArea : public Engine::MonoBehaviour {
    QV_COMPONENT(AISightArea)

public:
    // Sight-trigger transforms inside the sphere; gone ones are dropped.
    std::vector<Engine::Ref<Engine::Transform>> PotentialTargets;
    Engine::Ref<AISetup> _aiSetup;
    int _checkDelay = 0;
    float _sightRange = 0.0f;
    Engine::Ref<Engine::SphereCollider> _sightSensor;
    std::vector<std::string> _targetTags;
    bool _initialized = false;

    void Initialize(AISetup* aiSetup, float sightRange, const std::vector<std::string>& targetTags);
    bool HasPotentialTarget() const;
    // The physics pair rule: a sight sphere meets only the sight triggers whose tag its AI looks
    // for, so a crowd's spheres and markers are never paired with each other. Other pairs pass.
    // The sphere's colliders carry their area (pairRuleData) from its Awake and Initialize on.
    static bool MeetsInSight(const Engine::Collider& a, const Engine::Collider& b);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

private:
    void DropGone();
    void MarkSensors();
};
