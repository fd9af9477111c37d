#pragma once

#include "core/items/IItem.h"
#include "core/types/ItemDropType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>

// Puts items into the world as objects. The first live manager is Instance; callers test it.
class LootDropManager : public Engine::MonoBehaviour {
    QV_COMPONENT(LootDropManager)

public:
    static Engine::Ref<LootDropManager> Instance;

    void Awake() override;

    // The item's world object at `pos`, carrying the record itself in its first child's
    // ItemsDescription; none (with a report) for an item without a world template or whose
    // template has no place for the record. Resting it on the ground comes with physics.
    Engine::GameObject* DropItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos, bool droppedByPlayer);
    // The item's world object as a placed item at `pos` with `rot`; none (with a report) when
    // it cannot be made.
    Engine::GameObject* PlaceItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos,
                                  const Engine::Quaternion& rot, bool droppedByPlayer);
    // One roll of the loot table; the roll may yield nothing.
    void DropItem(const Engine::Vector3& pos, Global::Types::ItemDropType::DropType dropType);
    // Four "Wood" items a little above the stump.
    void TreeDrop(const Engine::Vector3& Pos);
};
