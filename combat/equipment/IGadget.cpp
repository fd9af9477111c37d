/*
 * Stores a gadget's typed description, plays its sound on a press, and runs the map held in the
 * hand. Equipping the map picks the material and scale of the loaded world, then starts a
 * coroutine that moves the cursor to the player's place on the map at a fixed delay, for as long
 * as m_IsEquipped holds.
 */
#include "combat/equipment/IGadget.h"

#include "combat/equipment/GadgetMap.h"
#include "core/common/Debugging.h"
#include "engine/render/Renderer.h"
#include "game/player/PlayerSetup.h"
#include "game/startup/GameplayManager.h"

#include <exception>
#include <utility>

using Global::Debugging;

void IGadget::SetItemDescription(std::shared_ptr<IItem> item)
{
    IEquipment::SetItemDescription(item);
    // The type test is what makes the unchecked cast valid.
    if (item && item->IsTypeOf(IItem::ClassType::GadgetItem)) itemDescription = std::static_pointer_cast<GadgetItem>(std::move(item));
}

void IGadget::StartAttack()
{
    m_IsAttacking = true;
    PlaySoundEffect();
}

// World x and z become the map's x and y, and height is dropped: at a ratio of 10, (50, 3, 20)
// gives (5, 2, markerZ).
Engine::Vector3 GadgetMap::MarkerPosition(const Engine::Vector3& worldPosition, float ratio, float markerZ)
{
    return {worldPosition.x / ratio, worldPosition.z / ratio, markerZ};
}

void GadgetMap::InitializeAsEquipped(PlayerSetup* caller)
{
    IGadget::InitializeAsEquipped(caller);
    if (caller != nullptr) playerTrfm = caller->CharacterTransform ? caller->CharacterTransform : Engine::Ref<Engine::Transform>(caller->transform());
    if (playerPositionCursor) playerPositionCursor->gameObject()->SetActive(true);
    try {
        const GameplayManager* gameplay = GameplayManager::Instance.Get();
        const int index = gameplay != nullptr ? gameplay->WorldMapLoaded : 0;
        auto* renderer = gameObject()->GetComponentInChildren<Engine::MeshRenderer>(true);
        if (renderer != nullptr && index >= 0 && index < static_cast<int>(worldMapMaterials.size())) {
            renderer->SetSharedMaterial(worldMapMaterials[static_cast<std::size_t>(index)]);
            mapToWorldRatio = MapToWorldRatio(index);
        }
    } catch (const std::exception&) {
        Debugging::Print(Debugging::MessageLevel::Error, "Map initialization error.", "An error has occured while loading map.");
    }
    if (playerPositionCursor) playerPos = playerPositionCursor->localPosition();
    // Equipping again ends the earlier loop, so that two never move the same cursor.
    if (eUpdatePlayerPosition) StopCoroutine(eUpdatePlayerPosition);
    eUpdatePlayerPosition = StartCoroutine(UpdatePlayerPosition());
}

Engine::Routine GadgetMap::UpdatePlayerPosition()
{
    // Taken once, so the cursor keeps its depth on the map.
    const float markerZ = playerPos.z;
    while (m_IsEquipped) {
        if (playerPositionCursor && playerTrfm) {
            playerPos = MarkerPosition(playerTrfm->position(), mapToWorldRatio, markerZ);
            playerPositionCursor->SetLocalPosition(playerPos);
        }
        co_await Engine::WaitForSeconds(posUpdateDelay);
    }
}
