#include "combat/ai/AISightArea.h"

#include "combat/ai/AIMovement.h"
#include "combat/ai/AISetup.h"
#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

void AISightArea::Initialize(AISetup* aiSetup, float sightRange, const std::vector<std::string>& targetTags)
{
    _aiSetup = aiSetup;
    _sightRange = sightRange;
    _targetTags = targetTags;
    _sightSensor = GetComponent<Engine::SphereCollider>();
    MarkSensors();
    if (Engine::SphereCollider* sensor = _sightSensor.Get()) sensor->SetRadius(sightRange);
    gameObject()->layer = 16;
    _initialized = true;
}

void AISightArea::Awake() { MarkSensors(); }

void AISightArea::MarkSensors()
{
    // The pair rule is asked for every sphere and marker whose bounds meet, hundreds of times a
    // step in a crowd: it finds the area on the collider instead of searching the object.
    for (Engine::Collider* c : GetComponents<Engine::Collider>()) c->SetPairRuleData(this);
}

void AISightArea::OnDestroy()
{
    // A sphere that outlives its area is left to the layers.
    for (Engine::Collider* c : GetComponents<Engine::Collider>()) {
        if (c->pairRuleData() == this) c->SetPairRuleData(nullptr);
    }
}

namespace {

bool OnLayer(const Engine::GameObject* go, Engine::LayerMask mask)
{
    return go->layer >= 0 && go->layer < 32 && (mask.value & (1u << go->layer)) != 0;
}

bool Wanted(const Engine::Collider& sphere, const Engine::Collider& marker)
{
    // The area its Awake or Initialize left on the sphere; one added before its collider was
    // never seen by it, so it is looked for.
    const auto* area = static_cast<const AISightArea*>(sphere.pairRuleData());
    if (area == nullptr) area = sphere.gameObject()->GetComponent<AISightArea>();
    // Not an AI's sight sphere: left to the layers.
    if (area == nullptr) return true;
    // Before Initialize no tag is wanted; Initialize sets the radius, which rebuilds the sphere and
    // asks again.
    const std::string& tag = marker.gameObject()->tag;
    return std::find(area->_targetTags.begin(), area->_targetTags.end(), tag) != area->_targetTags.end();
}

} // namespace

bool AISightArea::MeetsInSight(const Engine::Collider& a, const Engine::Collider& b)
{
    const Engine::GameObject* ga = a.gameObject();
    const Engine::GameObject* gb = b.gameObject();
    if (ga == nullptr || gb == nullptr) return true;
    using Global::Constants::Common;
    if (OnLayer(ga, Common::AiSightAreaLayerMask) && OnLayer(gb, Common::AiSightTriggerLayerMask)) return Wanted(a, b);
    if (OnLayer(gb, Common::AiSightAreaLayerMask) && OnLayer(ga, Common::AiSightTriggerLayerMask)) return Wanted(b, a);
    return true;
}

void AISightArea::DropGone()
{
    std::erase_if(PotentialTargets, [](const Engine::Ref<Engine::Transform>& t) { return t.Get() == nullptr; });
}

bool AISightArea::HasPotentialTarget() const
{
    return std::any_of(PotentialTargets.begin(), PotentialTargets.end(),
                       [](const Engine::Ref<Engine::Transform>& t) { return t.Get() != nullptr; });
}

void AISightArea::OnTriggerEnter(Engine::Collider* other)
{
    if (other == nullptr) return;
    // Each matching entry adds once: a tag listed twice adds twice.
    for (const std::string& tag : _targetTags) {
        if (tag == other->gameObject()->tag) PotentialTargets.emplace_back(other->transform());
    }
}

void AISightArea::OnTriggerExit(Engine::Collider* other)
{
    if (other == nullptr) return;
    const Engine::Transform* t = other->transform();
    const auto it = std::find_if(PotentialTargets.begin(), PotentialTargets.end(),
                                 [t](const Engine::Ref<Engine::Transform>& r) { return r.Get() == t; });
    if (it != PotentialTargets.end()) PotentialTargets.erase(it);
}

void AISightArea::Update()
{
    if (!_initialized) return;
    DropGone();
    if (PotentialTargets.empty()) return;
    if (++_checkDelay < 3) return;
    _checkDelay = 0;
    const AISetup* setup = _aiSetup.Get();
    ::AIMovement* brain = setup != nullptr ? setup->AIMovement.Get() : nullptr;
    if (brain == nullptr) return;
    const auto targets = PotentialTargets;
    for (const auto& ref : targets) {
        Engine::Transform* trigger = ref.Get();
        if (trigger == nullptr) continue;
        if (Engine::Transform* character = trigger->parent()) brain->CheckSight(character);
    }
}
