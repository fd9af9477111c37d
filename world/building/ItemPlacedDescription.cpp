/*
 * Ties a placed stack to the placed-items saver, from SetUpObject until OnDestroy.
 */
#include "world/building/ItemPlacedDescription.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "save/GameSavingManager.h"
#include "save/PlacedItemsSaver.h"
#include "world/spawn/ItemsDescription.h"

void ItemPlacedDescription::SetUpObject()
{
    setUpDone = true;
    if (transform()->childCount() > 0) {
        // The record is shared with the child's component, so an amount taken in GetItem shows
        // there too.
        if (const auto* items = transform()->GetChild(0)->gameObject()->GetComponent<ItemsDescription>())
            ItemDescription = items->ItemDescription;
    }
    if (GameSavingManager::Instance) {
        if (PlacedItemsSaver* saver = GameSavingManager::PlacedItemsSaver()) saver->Whitelist(gameObject(), ItemDescription);
    }
}

void ItemPlacedDescription::GetItem(int Amount)
{
    if (!ItemDescription) return;
    // From a stack of 5, taking 2 leaves 3, while taking 5 or more destroys the object and
    // OnDestroy then removes its save entry.
    if (Amount >= ItemDescription->currentAmount)
        Engine::Destroy(gameObject());
    else
        ItemDescription->currentAmount -= Amount;
}

void ItemPlacedDescription::OnDestroy()
{
    if (PlacedItemsSaver* saver = GameSavingManager::PlacedItemsSaver()) saver->Blacklist(gameObject());
}
