/*
 * Turns a list of recipes into slots, shows what the selected recipe needs and exchanges materials
 * for its result. SetUpCrafting fills or recolours the slots, SelectItem stores a copy of a recipe
 * and decides whether the button can be pressed, and the button's click runs CraftItem, which
 * checks the stock again before changing it. After a successful craft SetUpCrafting and SelectItem
 * run once more, so tints and counts follow the new stock. Derived classes supply the recipe list,
 * the order of adding and removing, and the name used in error messages.
 */
#include "world/crafting/CraftingScreen.h"

#include "core/common/Debugging.h"
#include "core/data/ItemDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/Lifetime.h"
#include "world/crafting/CraftItemDesc.h"

#include <exception>
#include <string>
#include <vector>

using Global::Debugging;

namespace {

// A material without a name at its index counts as none owned, so a name list shorter than the
// amounts leaves the recipe unmet unless the amount there is zero or less.
int Owned(const ItemCraft& recipe, std::size_t i, StorageDatabaseBase& inventory)
{
    return i < recipe.RequiredNames.size() ? inventory.GetCurrentAmount(recipe.RequiredNames[i]) : 0;
}

} // namespace

void CraftingScreen::Awake()
{
    // The source may be absent; CraftItem then plays no sound.
    _audioSource = GetComponent<Engine::AudioSource>();
    if (Engine::Button* button = craftButton.Get()) button->onClick.AddListener([this] { CraftItem(); }, this);
}

// Each material is judged on its own: 5 and 1 owned against 2 and 3 required give one satisfied of
// two, so the answer is false. A recipe without amounts passes.
bool CraftingScreen::HasAllMaterials(const ItemCraft& recipe, StorageDatabaseBase& inventory)
{
    std::size_t satisfied = 0;
    for (std::size_t i = 0; i < recipe.RequiredAmount.size(); ++i) {
        if (Owned(recipe, i, inventory) >= recipe.RequiredAmount[i]) ++satisfied;
    }
    return satisfied >= recipe.RequiredAmount.size();
}

std::string CraftingScreen::MaterialLines(const ItemCraft& recipe, StorageDatabaseBase& inventory, int& greenLines)
{
    std::string text;
    // Reset here, so the caller's starting value does not matter; it ends as the number of
    // materials that are met.
    greenLines = 0;
    for (std::size_t i = 0; i < recipe.RequiredAmount.size(); ++i) {
        const int owned = Owned(recipe, i, inventory);
        const int required = recipe.RequiredAmount[i];
        const bool enough = owned >= required;
        if (enough) ++greenLines;
        const std::string shown = i < recipe.RequiredNamesToShow.size() ? recipe.RequiredNamesToShow[i] : std::string();
        text += shown + ": " + "<b><color=" + (enough ? "green" : "red") + ">" + std::to_string(owned) + " / " +
                std::to_string(required) + "</color></b>\n";
    }
    return text;
}

void CraftingScreen::ColourSlot(Engine::GameObject* slot, const ItemCraft& recipe, StorageDatabaseBase& inventory) const
{
    if (Engine::Image* image = slot->GetComponent<Engine::Image>())
        image->color = HasAllMaterials(recipe, inventory) ? Engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : grayColor;
}

void CraftingScreen::SetUpCrafting()
{
    StorageDatabaseBase* inventory = PlayerItemsDatabase::Instance.Get();
    Engine::Transform* holder = CraftHolder.Get();
    const std::vector<ItemCraft>* recipes = Recipes();
    if (!inventory || !holder) return;

    // Slots are built only into an empty holder, and Listed is asked just then; later calls
    // recolour the slots that are there.
    if (holder->childCount() == 0) {
        if (!recipes || !CraftingSlotPrefab) return;
        for (const ItemCraft& recipe : *recipes) {
            if (!Listed(recipe)) continue;
            Engine::GameObject* slot = Engine::Instantiate(CraftingSlotPrefab.Get(), holder, false);
            CraftItemDesc* desc = slot->GetComponent<CraftItemDesc>();
            if (!desc) desc = slot->AddComponent<CraftItemDesc>();
            // The slot keeps its own copy of the recipe, which the recolouring loop below reads
            // instead of the recipe list.
            desc->CraftDescription = recipe;
            ColourSlot(slot, recipe, *inventory);
            if (Engine::Image* image = slot->GetComponent<Engine::Image>()) image->sprite = recipe.itemIcon;
        }
        return;
    }
    for (std::size_t i = 0; i < holder->childCount(); ++i) {
        Engine::GameObject* slot = holder->GetChild(i)->gameObject();
        if (const CraftItemDesc* desc = slot->GetComponent<CraftItemDesc>()) ColourSlot(slot, desc->CraftDescription, *inventory);
    }
}

void CraftingScreen::SelectItem(const ItemCraft& caller)
{
    // Stored before the inventory check, so the recipe counts as selected even when nothing can be
    // shown.
    _craftOnQueue = caller;
    StorageDatabaseBase* inventory = PlayerItemsDatabase::Instance.Get();
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    if (!inventory) return;

    std::string text = items ? ItemDatabase::GetFullFormattedDescription(items->GetItemID(caller.itemName)) : std::string();
    text += "\n\n<b>Required crafting materials:</b>\n\n";
    int green = 0;
    text += MaterialLines(caller, *inventory, green);
    ShowDescription(text);
    if (ShowsIcon()) {
        if (Engine::Image* icon = craftDescIcon.Get()) icon->sprite = caller.itemIcon;
    }
    if (Engine::Button* button = craftButton.Get()) {
        // One green line per met material makes this the same test as HasAllMaterials, without
        // counting the stock twice.
        const bool ready = green >= static_cast<int>(caller.RequiredAmount.size());
        button->SetInteractable(ready);
        if (Engine::Image* image = button->GetComponent<Engine::Image>())
            image->color = ready ? Engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : redColor;
    }
}

// Removes no material until the item id, the stock, the result and the room for it have been
// checked.
bool CraftingScreen::CraftNow(const ItemCraft& recipe, StorageDatabaseBase& inventory)
{
    const ItemDatabase* items = ItemDatabase::Instance.Get();
    if (!items) return false;
    const int id = items->GetItemID(recipe.itemName);
    if (id < 0) return false;
    // The button was set when the recipe was selected; the inventory may have changed since.
    if (!HasAllMaterials(recipe, inventory)) return false;

    // The whole result must fit, not just one unit of it.
    std::shared_ptr<IItem> result = items->GetItem(id);
    if (!result) return false;
    // An addAmount of zero keeps the item's own amount, and the add step below then uses the
    // overload without a count.
    if (recipe.addAmount != 0) result->currentAmount = recipe.addAmount;
    StorageDatabaseBase::StorageFullType full = StorageDatabaseBase::StorageFullType::Full;
    std::vector<int> indices;
    int slots = 0;
    // The state starts as Full, so the craft goes on only if this call reports Available.
    inventory.CheckIfBagFull(*result, full, indices, slots);
    if (full != StorageDatabaseBase::StorageFullType::Available) return false;

    auto add = [&] { return recipe.addAmount != 0 ? inventory.AddItem(id, recipe.addAmount) : inventory.AddItem(id); };
    if (AddsResultFirst()) {
        // Materials stay when the result could not be added.
        if (!add()) return false;
        inventory.RemoveItem(recipe.IndexOnDatabase, recipe.RequiredAmount);
    } else {
        inventory.RemoveItem(recipe.IndexOnDatabase, recipe.RequiredAmount);
        add();
    }
    return true;
}

void CraftingScreen::CraftItem()
{
    if (!_craftOnQueue) return;
    StorageDatabaseBase* inventory = PlayerItemsDatabase::Instance.Get();
    if (!inventory) return;
    // A copy, because SelectItem assigns to _craftOnQueue while it still reads the recipe it was
    // given.
    const ItemCraft recipe = *_craftOnQueue;
    try {
        // A refused craft ends silently and an exception is logged; both skip the refresh and the
        // sound.
        if (!CraftNow(recipe, *inventory)) return;
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, std::string(ScreenName()) + ". Craft error",
                         "Error while crafting the item", e.what(), "CraftItem");
        return;
    }
    SetUpCrafting();
    SelectItem(recipe);
    if (Engine::AudioSource* audio = _audioSource.Get(); audio && CraftClip) audio->PlayOneShot(CraftClip);
}
