#pragma once

#include "core/items/IItem.h"
#include "core/types/ItemDropType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class ItemDatabase;

namespace Engine {
class Rigidbody;
class TerrainCollider;
} // namespace Engine

// Puts items into the world as objects, resting on the ground. The newest manager is Instance;
// callers test it.
class LootDropManager : public Engine::MonoBehaviour {
    QV_COMPONENT(LootDropManager)

public:
    static Engine::Ref<LootDropManager> Instance;

    std::vector<Engine::Ref<Engine::GameObject>> ItemPrefabs;
    Engine::Ref<ItemDatabase> itemDatabase;
    std::shared_ptr<IItem> woodDesc;

    void Awake() override;
    void Start() override;

    // A roll of the loot table at `pos`.
    void DropItem(const Engine::Vector3& pos, Global::Types::ItemDropType::DropType dropType);
    // The item's world object resting on the ground below `pos` and laid on its side, carrying
    // the record itself in its first child's ItemsDescription; none (with a report) for an item
    // without a world template or whose template has no place for the record.
    Engine::GameObject* DropItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos, bool droppedByPlayer);
    // Placed by the player: on the ground below `pos`, turned to `rot`.
    Engine::GameObject* PlaceItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos,
                                  const Engine::Quaternion& rot, bool droppedByPlayer);
    // A reload keeps the stored pose exactly unless RecalculatePosition asks for the ground.
    Engine::GameObject* PlaceItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& Pos,
                                  const Engine::Vector3& Rot, bool droppedByPlayer, bool RecalculatePosition);
    // Four pieces of wood above a felled tree's stump.
    void TreeDrop(const Engine::Vector3& Pos);

    // Rests the bottom of the first child's box on the ground below `pos`; false (the root left
    // where it is) when the object has no such box. Exposed for the tools that place items.
    static bool SnapToGround(Engine::GameObject& object, const Engine::Vector3& pos);

    // Lays the item on its side by the extents of its first child's box.
    static void TipOverItem(Engine::GameObject& object);

    // A loose item pressed through the terrain (something heavy lying on it) comes back to rest
    // on it, still; true when it was moved. Items off the terrain or above it are left alone.
    bool KeepAboveGround(Engine::GameObject& object, Engine::Rigidbody& body);

private:
    Engine::Ref<Engine::TerrainCollider> m_Terrain;
    std::uint64_t m_NextTerrainLook = 0;

    const Engine::TerrainCollider* Terrain();
    Engine::GameObject* Create(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos);
    Engine::GameObject* PlaceItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos);
};
