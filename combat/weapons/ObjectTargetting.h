#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

// What a targeting does with each hit.
class ObjectTargettingCommandBase : public Engine::MonoBehaviour {
    QV_COMPONENT(ObjectTargettingCommandBase)

public:
    virtual void Run(const Engine::Vector3& TargetPoint, const Engine::Vector3& TargetNormal);
};

// Moves an object (the aiming dot) to the hit point.
class TargettingMoveToTarget : public ObjectTargettingCommandBase {
    QV_COMPONENT(TargettingMoveToTarget)

public:
    Engine::Ref<Engine::Transform> ObjectToMove;
    void Run(const Engine::Vector3& TargetPoint, const Engine::Vector3& TargetNormal) override;
};

// Casts a ray every frame from an origin along its forward axis and hands the hit to its commands.
class ObjectTargetting : public Engine::MonoBehaviour {
    QV_COMPONENT(ObjectTargetting)

public:
    std::vector<Engine::Ref<ObjectTargettingCommandBase>> Commands;
    Engine::Ref<Engine::Transform> TargettingOrigin;
    float Range = 100.0f;
    std::uint32_t TargetMask = 0;

    void Initialize(Engine::Transform* Origin) { TargettingOrigin = Origin; }
    void Play();
    void Stop();
    bool IsTargetting() const { return _isTargetting; }

private:
    Engine::Routine Targetting();

    Engine::Ray _targettingRay;
    Engine::RaycastHit _targettingHit;
    Engine::Coroutine _targettingEnum;
    bool _isTargetting = false;
};
