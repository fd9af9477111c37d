#pragma once

#include "core/data/ItemCraft.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Text;
}
class StorageDatabaseBase;

// What the crafting-table screen and the inventory's crafting panel share: one slot per recipe,
// greyed while materials are missing, the selected recipe's material lines and the craft button.
class CraftingScreen : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Transform> CraftHolder;
    Engine::Ref<Engine::GameObject> CraftingSlotPrefab;
    Engine::Ref<Engine::Button> craftButton;
    Engine::Ref<Engine::Text> craftDescText;
    Engine::Ref<Engine::Image> craftDescIcon;
    Engine::Color redColor{0.85f, 0.25f, 0.2f, 1.0f};
    Engine::Color grayColor{0.45f, 0.45f, 0.45f, 1.0f};
    std::shared_ptr<Engine::AudioClip> CraftClip;

    void Awake() override;
    void SetUpCrafting();
    void SelectItem(const ItemCraft& caller);
    void CraftItem();

    const std::optional<ItemCraft>& CraftOnQueue() const { return _craftOnQueue; }
    // The lines of the selected recipe's materials, as shown.
    static std::string MaterialLines(const ItemCraft& recipe, StorageDatabaseBase& inventory, int& greenLines);
    static bool HasAllMaterials(const ItemCraft& recipe, StorageDatabaseBase& inventory);

protected:
    virtual const std::vector<ItemCraft>* Recipes() const = 0;
    virtual bool Listed(const ItemCraft&) const { return true; }
    // The table adds the result before it takes the materials; the panel the other way round.
    virtual bool AddsResultFirst() const = 0;
    virtual bool ShowsIcon() const { return false; }
    virtual const char* ScreenName() const = 0;

private:
    // Apart, because the user-interface text cannot share a source with the storage headers.
    void ShowDescription(const std::string& text);
    void ColourSlot(Engine::GameObject* slot, const ItemCraft& recipe, StorageDatabaseBase& inventory) const;
    bool CraftNow(const ItemCraft& recipe, StorageDatabaseBase& inventory);

    std::optional<ItemCraft> _craftOnQueue;
    Engine::Ref<Engine::AudioSource> _audioSource;
};
