#include "game/clothing/PlayerClothing.h"

#include "core/common/Debugging.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "game/player/CharacterInfo.h"
#include "game/player/PlayerSetup.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/spawn/LootDropManager.h"

#include <algorithm>
#include <string>

namespace {

using Global::Debugging;
using G = ClothingItem::GarmentType;

void Refuse(const std::string& content)
{
    Debugging::Print(Debugging::MessageLevel::Warning, "Can't change character clothing.", content);
}

std::string TypeName(G type) { return std::to_string(static_cast<int>(type)); }

} // namespace

void PlayerClothing::SetClothing(const CharacterInfo& /*info*/) { ++m_Dressed; }

void PlayerClothing::SetGarmentId(G type, int id)
{
    PlayerSetup* player = setup.Get() != nullptr ? setup.Get() : PlayerSetup::Instance.Get();
    if (player == nullptr) return;
    CharacterInfo& info = player->GetCharacterInfo();
    switch (type) {
    case G::Head: info.Clothing_Head = id; break;
    case G::LowerFace: info.Clothing_LowerFace = id; break;
    case G::Body: info.Clothing_Shirt = id; break;
    case G::Pants: info.Clothing_Pants = id; break;
    case G::Backpack: info.Clothing_Bag = id; break;
    case G::EyeGear: info.Clothing_Eyes = id; break;
    default: break;
    }
}

void PlayerClothing::UpdateInventorySpace()
{
    if (PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get())
        inventory->UpdateInventorySpace(_equippedClothings, true);
}

Engine::GameObject* PlayerClothing::ChangeCloth(const std::shared_ptr<ClothingItem>& Clothing, bool IsLoadOnly)
{
    if (!Clothing) {
        Refuse("Clothing Information doesn't exist");
        return nullptr;
    }
    const G type = Clothing->garmentType;
    if (type == G::None) {
        Refuse("Garment type " + TypeName(type) + " doesn't exist");
        return nullptr;
    }
    PlayerSetup* player = setup.Get() != nullptr ? setup.Get() : PlayerSetup::Instance.Get();
    const int previousId = player != nullptr ? player->GetCharacterInfo().GetClothingIDByGarmentType(type) : -1;

    SetGarmentId(type, Clothing->itemID);
    std::erase_if(_equippedClothings, [type](const auto& worn) { return worn && worn->garmentType == type; });
    if (Clothing->itemID >= 0) _equippedClothings.push_back(Clothing);

    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    if (inventory != nullptr && !Clothing->IsNull() && Clothing->indexOnInventory >= 0)
        inventory->RemoveItemOnIndex(Clothing->indexOnInventory);
    if (!IsLoadOnly && inventory != nullptr) inventory->RetrieveRemovedClothing(previousId);
    UpdateInventorySpace();
    // The garment's model comes with the dressing of the body; until then the player's own
    // object stands for what was put on.
    return gameObject();
}

void PlayerClothing::RemoveCloth(const std::shared_ptr<ClothingItem>& clothingInfo)
{
    if (!clothingInfo) return;
    const G type = clothingInfo->garmentType;
    if (type == G::None) {
        Refuse("Garment type " + TypeName(type) + " doesn't exist");
        return;
    }
    PlayerItemsDatabase* inventory = PlayerItemsDatabase::Instance.Get();
    LootDropManager* loot = LootDropManager::Instance.Get();
    const bool full = inventory == nullptr || inventory->CheckIfBagFull();
    // Without a bag slot or a world to drop it into, the garment stays worn rather than vanish.
    if (full && loot == nullptr) {
        Refuse("There is no room for the garment and nowhere to drop it.");
        return;
    }
    SetGarmentId(type, -1);
    std::erase_if(_equippedClothings, [type](const auto& worn) { return worn && worn->garmentType == type; });
    if (full) {
        PlayerSetup* player = setup.Get() != nullptr ? setup.Get() : PlayerSetup::Instance.Get();
        Engine::Vector3 pos = transform()->position() + transform()->forward();
        if (player != nullptr && player->CharacterTransform.Get() != nullptr)
            pos = player->CharacterTransform->position() + player->CharacterTransform->forward();
        loot->DropItem(clothingInfo, pos, true);
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip("Dropped clothing", "Dropped " + clothingInfo->itemNickName,
                              UiClickSoundEffectManager::UiClickType::None);
    } else {
        inventory->RetrieveRemovedClothing(clothingInfo->itemID);
    }
    UpdateInventorySpace();
}
