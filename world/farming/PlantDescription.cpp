/*
 * Grows planted crops by swapping the object of one stage for that of a later one. Update calls
 * Grow at intervals; Grow compares the stage due by age with the record's CurrentState and, if it
 * is higher, lets PlantStage create the new object before it destroys the old one. The day and
 * time of planting travel with the copied record, so the age carries on across stages. OnEnable
 * and OnDisable keep the shared list of plants up to date.
 */
#include "world/farming/PlantDescription.h"

#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "world/building/InteractListener.h"
#include "world/spawn/ItemsDescription.h"
#include "world/time/DayTimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using Global::Debugging;

// Plain pointers that own nothing, so OnDisable has to take a plant out before it goes away.
std::vector<PlantDescription*> PlantDescription::s_Planted;

namespace {

const char* StageName(int stage)
{
    switch (stage) {
    case PlantDescription::ReadyStage: return "ready";
    case PlantDescription::MediumStage: return "medium";
    default: return "seed";
    }
}

// The crop of a ready plant: a world item named like the plant, picked up as any other.
void AddCrop(Engine::GameObject* plant, const std::string& cropName)
{
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    std::shared_ptr<IItem> crop = items ? items->GetItem(std::string_view(cropName)) : nullptr;
    if (!crop) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Farming",
                         "The plant " + cropName + " has no crop item of its name; it cannot be picked.", {}, "PlantDescription");
        return;
    }
    // One plant yields one unit, whatever amount the item came with.
    crop->currentAmount = 1;
    Engine::GameObject* pick = Engine::GameObject::Create(cropName + "_Crop");
    // First child: picking the whole stack up removes its parent, the plant.
    pick->transform()->SetParent(plant->transform(), false);
    pick->transform()->SetSiblingIndex(0);
    auto* box = pick->AddComponent<Engine::BoxCollider>();
    // A height of 0.6 around a centre at 0.3 makes the box reach from the plant's origin up to
    // 0.6.
    box->SetSize({0.6f, 0.6f, 0.6f});
    box->SetCenter({0.0f, 0.3f, 0.0f});
    auto* desc = pick->AddComponent<ItemsDescription>();
    desc->ItemDescription = std::move(crop);
    pick->AddComponent<InteractListener>(InteractListener::ListenerType::Item);
}

} // namespace

float PlantDescription::Get_Age()
{
    const DayTimeManager* clock = DayTimeManager::Instance.Get();
    const float now = clock ? clock->CurrentTime : 0.0f;
    const int today = clock && clock->WorldData ? clock->WorldData->TotalDays : 0;
    // A full clock turn of 360 is one day. Planted on day 2 at 270 and read on day 4 at 90, the
    // age is (90 - 270) / 360 + 2 = 1.5 days.
    Plant_Description.Age = (now - Plant_Description.TimePlanted) / 360.0f +
                            static_cast<float>(today - Plant_Description.DayPlanted);
    return Plant_Description.Age;
}

int PlantDescription::StageForAge(float age, float growthDays)
{
    // An infinite age would otherwise pass as ready; values that are not finite give the seed
    // stage.
    if (!std::isfinite(age) || !std::isfinite(growthDays)) return SeedStage;
    // With 4 growing days, an age of 1.9 is still seed, 2 is medium and 4 is ready.
    if (age >= growthDays) return ReadyStage;
    if (age >= growthDays * 0.5f) return MediumStage;
    return SeedStage;
}

void PlantDescription::OnEnable()
{
    // Searched first, so enabling a plant again does not list it twice.
    if (std::find(s_Planted.begin(), s_Planted.end(), this) == s_Planted.end()) s_Planted.push_back(this);
}

void PlantDescription::OnDisable() { std::erase(s_Planted, this); }

void PlantDescription::Update()
{
    _checkTimer += Engine::Time::deltaTime();
    if (_checkTimer < GrowthCheckSeconds) return;
    // The surplus is dropped, so a long frame leads to one check and not to several in a row.
    _checkTimer = 0.0f;
    Grow();
}

PlantDescription* PlantDescription::Grow()
{
    // A plant that has been replaced may still be asked to grow; without this test it would create
    // a second successor.
    if (gameObject()->IsMarkedForDestroy()) return this;
    const int current = std::clamp(Plant_Description.CurrentState, SeedStage, ReadyStage);
    // The due stage can be two above the current one; the plant then goes from seed to ready in
    // one step.
    const int due = StageForAge(Get_Age(), Plant_Description.Growth_Days);
    // A plant never grows back, even when the clock was set back.
    if (due <= current) return this;
    Engine::Transform* me = transform();
    PlantDescription* grown = PlantStage(Plant_Description, due, me->position(), me->rotation());
    // Without a template for the due stage the plant stays as it is, and a later check tries
    // again.
    if (grown == nullptr) return this;
    char when[96];
    std::snprintf(when, sizeof when, " planted on day %d at %.1f is %s on day %d at %.1f", Plant_Description.DayPlanted,
                  static_cast<double>(Plant_Description.TimePlanted), StageName(due),
                  DayTimeManager::Instance && DayTimeManager::Instance->WorldData ? DayTimeManager::Instance->WorldData->TotalDays : 0,
                  static_cast<double>(DayTimeManager::Instance ? DayTimeManager::Instance->CurrentTime : 0.0f));
    Debugging::Print(Debugging::MessageLevel::Log, "Farming", Plant_Description.PlantName + when, {}, "PlantDescription");
    Engine::Destroy(gameObject());
    return grown;
}

PlantDescription* PlantDescription::PlantStage(const Farming& record, int stage, const Engine::Vector3& position,
                                               const Engine::Quaternion& rotation)
{
    stage = std::clamp(stage, SeedStage, ReadyStage);
    const std::size_t index = static_cast<std::size_t>(stage);
    const Engine::GameObject* templ = index < record.PlantPrefab.size() ? record.PlantPrefab[index].Get() : nullptr;
    if (templ == nullptr) return nullptr;
    Engine::GameObject* plant = Engine::Instantiate(templ, position, rotation);
    PlantDescription* desc = plant->GetComponent<PlantDescription>();
    if (!desc) desc = plant->AddComponent<PlantDescription>();
    desc->Plant_Description = record;
    // Set after the record is copied, which still holds the old stage; the next Grow compares
    // against this value.
    desc->Plant_Description.CurrentState = stage;
    if (stage == ReadyStage) AddCrop(plant, record.PlantName);
    return desc;
}
