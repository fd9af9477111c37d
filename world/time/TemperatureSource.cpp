/*
 * Lends its temperature and resistance values to an IHealth that enters the trigger and takes them
 * back when it leaves or the source is disabled or destroyed. The receivers list records who
 * currently holds them, so each release matches an earlier grant.
 */
#include "world/time/TemperatureSource.h"

#include "combat/health/IHealth.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace {

IHealth* HealthOf(Engine::Collider* other)
{
    Engine::GameObject* object = other ? other->gameObject() : nullptr;
    return object ? object->GetComponent<IHealth>() : nullptr;
}

} // namespace

void TemperatureSource::OnTriggerEnter(Engine::Collider* other)
{
    IHealth* health = HealthOf(other);
    if (health == nullptr) return;
    if (std::any_of(receivers.begin(), receivers.end(), [&](const auto& r) { return r.Get() == health; })) return;
    receivers.emplace_back(health);
    health->AddBodyTempModifier(Temperature);
    health->AddHeatResistance(HeatResistBuff);
    health->AddColdResistance(ColdResistBuff);
}

void TemperatureSource::OnTriggerExit(Engine::Collider* other)
{
    IHealth* health = HealthOf(other);
    const auto it = std::find_if(receivers.begin(), receivers.end(), [&](const auto& r) { return r.Get() == health; });
    // A reference in the list may itself yield null and match a null health, so both conditions
    // are needed before erasing.
    if (health == nullptr || it == receivers.end()) return;
    receivers.erase(it);
    Release(*health);
}

// Takes off the fields' present values, so they must not change while a body is inside.
void TemperatureSource::Release(IHealth& health) const
{
    health.RemoveBodyTempModifier(Temperature);
    health.RemoveHeatResistance(HeatResistBuff);
    health.RemoveColdResistance(ColdResistBuff);
}

void TemperatureSource::ReleaseAll()
{
    std::vector<Engine::Ref<IHealth>> inside;
    // Emptying the list first means that OnDestroy after OnDisable finds nothing left to release.
    inside.swap(receivers);
    for (const auto& r : inside) {
        if (IHealth* health = r.Get()) Release(*health);
    }
}

void TemperatureSource::OnDisable() { ReleaseAll(); }

void TemperatureSource::OnDestroy() { ReleaseAll(); }
