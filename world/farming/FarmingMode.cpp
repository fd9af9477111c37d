/*
 * Runs planting mode from the first preview to the planted crop. StartFarming builds the preview,
 * Update moves it through SnapPlant, which casts the aim ray and notes whether it met terrain, and
 * PlantNow takes the preview's pose and lets PlantGranted create the real plant. The ray result
 * and the two terrain flags are shared state: SnapPlant writes them and PlantNow relies on the
 * flags. After planting, PlantGranted either starts a new preview for the next seed or clears the
 * mode through StopFarming.
 */
#include "world/farming/FarmingMode.h"

#include "core/common/Debugging.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/time/DayTimeManager.h"
#include "world/farming/PlantDescription.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

using Global::Debugging;

namespace {

constexpr int PreviewLayer = 2;

// Covers the whole hierarchy, because a child left on another layer could still be hit by the aim
// ray.
void SetLayer(Engine::Transform* t, int layer)
{
    t->gameObject()->layer = layer;
    for (std::size_t i = 0; i < t->childCount(); ++i) SetLayer(t->GetChild(i), layer);
}

// The first template stands for the seed; the result is null when the list is empty or its first
// entry is not set.
const Engine::GameObject* SeedStage(const Farming& plant)
{
    return plant.PlantPrefab.empty() ? nullptr : plant.PlantPrefab.front().Get();
}

} // namespace

void FarmingMode::StartFarming(const Farming& PlantDescription, std::shared_ptr<IItem> plantItem)
{
    CurrPlant = PlantDescription;
    const Engine::GameObject* seed = SeedStage(PlantDescription);
    if (!seed) {
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip("[Beta Version]", "Error: Plant doesn't exist", 2.0f, ToolTipManager::UiClickType::None);
        return;
    }
    // The previous preview goes first, so planting several seeds in a row does not leave old
    // previews behind.
    if (Engine::GameObject* old = currPlantGo.Get()) Engine::Destroy(old);
    Engine::GameObject* preview = Engine::Instantiate(seed);
    currPlantGo = preview;
    currPlantTrfm = preview->transform();
    // Cleared before the search, so a template without children does not keep the renderer of the
    // preview before it.
    currPlantMesh = nullptr;
    if (preview->transform()->childCount() > 0) {
        // The tint goes on the first child's renderer, or the first one below it.
        Engine::GameObject* first = preview->transform()->GetChild(0)->gameObject();
        currPlantMesh = first->GetComponent<Engine::Renderer>();
        if (!currPlantMesh) currPlantMesh = first->GetComponentInChildren<Engine::Renderer>();
    }
    if (auto* box = preview->GetComponent<Engine::BoxCollider>()) box->SetIsTrigger(true);
    // The aim ray skips this layer, so the preview never stands in its own way.
    SetLayer(preview->transform(), PreviewLayer);
    // The item came in by value, so PlantGranted can pass itemDescription itself when it starts
    // the next seed.
    itemDescription = std::move(plantItem);
    canPlant = true;
    isPlanting = true;
}

void FarmingMode::Update()
{
    if (isPlanting) SnapPlant();
}

void FarmingMode::SnapPlant()
{
    if (!CurrPlant || !currPlantGo) return;
    // An assigned playerManager wins; the shared instance is the fallback.
    const PlayerSetup* player = playerManager ? playerManager.Get() : PlayerSetup::Instance.Get();
    const PlayerCamera* camera = player ? player->CharacterCam.Get() : nullptr;
    const Engine::Transform* view = nullptr;
    if (camera) view = camera->playerCamera ? camera->playerCamera->transform() : camera->camTrfm.Get();
    if (!view) return;

    ray = Engine::Ray(view->position(), view->forward());
    // 1u << 2 is 4; inverted, the mask has every bit set except the preview layer's.
    const std::uint32_t mask = ~(1u << PreviewLayer);
    const bool found = Engine::Physics::Raycast(ray, hit, AimDistance, mask, Engine::QueryTriggerInteraction::Ignore);
    // Cleared before each result is read, so a miss forbids planting although targetIsBuildable,
    // and with it the tint, keeps its last value.
    _aimOnTerrain = false;
    if (found) {
        Engine::Transform* target = hit.transform.Get();
        const Engine::Transform* own = player->CharacterTransform.Get();
        if (target != currTarget.Get() && target != own) currTarget = target;
        currentPos = hit.point;
        targetIsBuildable = currTarget && currTarget->gameObject()->CompareTag("Terrain");
        _aimOnTerrain = targetIsBuildable;
    }
    if (Engine::Renderer* mesh = currPlantMesh.Get())
        mesh->SetSharedMaterial(targetIsBuildable ? plantableMat : nonplantableMat);
    // A miss leaves the preview where the aim last found ground.
    if (found) PositionPlantOnTarget(hit.point);
}

void FarmingMode::PositionPlantOnTarget(const Engine::Vector3& pos)
{
    if (!playerTrfm) {
        const PlayerSetup* player = playerManager ? playerManager.Get() : PlayerSetup::Instance.Get();
        if (player) playerTrfm = player->CharacterTransform;
    }
    Engine::Transform* preview = currPlantTrfm.Get();
    if (!preview) return;
    // SnapPlant passes hit.point as pos, so the spot used here and the height used for facing
    // agree.
    preview->SetPosition(hit.point);
    if (const Engine::Transform* me = playerTrfm.Get()) {
        // Taking the height from the hit keeps the preview upright: a player at (1, 2, 3) and a
        // pos.y of 0.5 give the point (1, 0.5, 3), level with the plant.
        const Engine::Vector3 at(me->position().x, pos.y, me->position().z);
        // Straight above or below the player there is no way to face.
        if ((at - hit.point).sqrMagnitude() > 1e-6f) preview->LookAt(at);
    }
}

void FarmingMode::PlantNow()
{
    // Only where this frame's aim found terrain, never a stale or empty spot.
    if (!targetIsBuildable || !_aimOnTerrain) return;
    try {
        const Engine::Transform* preview = currPlantTrfm.Get();
        if (!preview) throw std::runtime_error("no preview");
        plantPos = preview->position();
        plantRot = preview->rotation();
        PlantGranted();
    } catch (const std::exception&) {
        // An exception from planting ends the mode and removes the preview.
        StopFarming();
    }
}

// Reads plantPos and plantRot, so PlantNow has to fill them first. It throws when the seed
// template is gone, which PlantNow answers by stopping.
void FarmingMode::PlantGranted()
{
    if (!canPlant || !CurrPlant) return;
    // Blocks a second entry while the plant is being made; after an exception it stays false until
    // StartFarming sets it again.
    canPlant = false;
    isPlanting = false;
    const Engine::GameObject* seed = SeedStage(*CurrPlant);
    if (!seed) throw std::runtime_error("plant without templates");
    const DayTimeManager* clock = DayTimeManager::Instance.Get();
    // The planting time goes into a copy, so CurrPlant stays an unplanted record for the next
    // seed.
    Farming record = *CurrPlant;
    record.DayPlanted = clock && clock->WorldData ? clock->WorldData->TotalDays : 0;
    record.TimePlanted = clock ? clock->CurrentTime : 0.0f;
    record.Age = 0.0f;
    PlantDescription* desc = PlantDescription::PlantStage(record, PlantDescription::SeedStage, plantPos, plantRot);
    if (desc == nullptr) throw std::runtime_error("plant without templates");
    char when[64];
    std::snprintf(when, sizeof when, " on day %d at %.1f", record.DayPlanted, static_cast<double>(record.TimePlanted));
    Debugging::Print(Debugging::MessageLevel::Log, "Farming", "Planted " + record.PlantName + when, {}, "FarmingMode");

    if (PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get(); inventory && itemDescription)
        inventory->RemoveItem(itemDescription->itemName, 1);
    if (!itemDescription || itemDescription->currentAmount < 2) StopFarming();
    else StartFarming(*CurrPlant, itemDescription);
    canPlant = true;
}

void FarmingMode::StopFarming()
{
    isPlanting = false;
    // An empty CurrPlant makes SnapPlant and PlantGranted return at once, even though PlantGranted
    // sets canPlant again after stopping.
    CurrPlant.reset();
    if (Engine::GameObject* preview = currPlantGo.Get()) Engine::Destroy(preview);
    currPlantGo = nullptr;
    currPlantTrfm = nullptr;
    currPlantMesh = nullptr;
    currTarget = nullptr;
    targetIsBuildable = false;
    _aimOnTerrain = false;
}
