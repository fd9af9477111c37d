/*
 * Runs a coroutine that casts a ray from an origin once per frame and passes a hit to the
 * configured commands, such as one that moves an object to the hit point. Play and Stop control it
 * through _isTargetting and the stored coroutine handle.
 */
#include "combat/weapons/ObjectTargetting.h"

#include "engine/physics/Physics.h"

void ObjectTargettingCommandBase::Run(const Engine::Vector3&, const Engine::Vector3&) {}

void TargettingMoveToTarget::Run(const Engine::Vector3& TargetPoint, const Engine::Vector3&)
{
    if (Engine::Transform* target = ObjectToMove.Get()) target->SetPosition(TargetPoint);
}

void ObjectTargetting::Play()
{
    // Keeps repeated calls from starting a second loop beside the first.
    if (_isTargetting) return;
    if (_targettingEnum) StopCoroutine(_targettingEnum);
    // Set before the start, because the routine tests it on entry and would otherwise end at once.
    _isTargetting = true;
    _targettingEnum = StartCoroutine(Targetting());
}

void ObjectTargetting::Stop()
{
    if (_targettingEnum) StopCoroutine(_targettingEnum);
    _targettingEnum.Reset();
    _isTargetting = false;
}

Engine::Routine ObjectTargetting::Targetting()
{
    while (_isTargetting) {
        if (const Engine::Transform* origin = TargettingOrigin.Get()) {
            _targettingRay = Engine::Ray(origin->position(), origin->forward());
            // A zero mask, the default, skips the cast. On a miss no command runs, so a moved
            // object stays at its last hit point.
            if (TargetMask != 0 &&
                Engine::Physics::Raycast(_targettingRay, _targettingHit, Range, TargetMask, Engine::QueryTriggerInteraction::Ignore))
                for (auto& command : Commands)
                    if (ObjectTargettingCommandBase* c = command.Get()) c->Run(_targettingHit.point, _targettingHit.normal);
        }
        co_await Engine::WaitForEndOfFrame();
    }
}
