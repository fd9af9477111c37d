#pragma once

#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

// Free placing of an item from the inventory. So far its start, whether it is active, how it
// stops and how it builds; the preview and the placing come with the building work.
class PlayerItemPlacing : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerItemPlacing)

public:
    static Engine::Ref<PlayerItemPlacing> Instance;

    bool isBuilding = false;
    bool canBuild = false;

    void Awake() override;
    void StartBuilding(std::shared_ptr<IItem> item);
    void BuildNow();
    void StopBuilding();
    int BuildCount() const { return m_Built; }

private:
    std::shared_ptr<IItem> m_Item;
    int m_Built = 0;
};
