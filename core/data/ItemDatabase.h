#pragma once

#include "core/data/ItemCraft.h"
#include "core/items/ClothingItem.h"
#include "core/items/GunItem.h"
#include "core/items/IItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The item catalogue: one record per kind of item, and the only source of items at run time.
// It hands out independent copies of its records, answers look-ups by id and name, and builds
// the rich-text item description. The records come from the catalogue file, loaded when the
// component wakes with an empty list.
class ItemDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemDatabase)

public:
    // The first live catalogue; later ones are not published.
    static Engine::Ref<ItemDatabase> Instance;

    // Loads the game's catalogue file on Awake.
    ItemDatabase();
    // Loads the given catalogue file on Awake; an empty path loads nothing (the list is filled
    // by the caller).
    explicit ItemDatabase(std::filesystem::path catalogueFile);

    // Position i holds the record with itemID i.
    std::vector<std::shared_ptr<IItem>> items;
    std::vector<ItemCraft> itemCraft;

    void Awake() override;

    // Raised when a catalogue has woken with its records: tables read against the catalogue
    // that woke before it load then.
    static Engine::Event<>& Arrived();

    // Copies. None (nullptr) on failure, with a report.
    // -1 gives a new empty-slot placeholder.
    std::shared_ptr<IItem> GetItem(int id) const;
    // A clone of `item` with its own class; a record of class IItem (or an unknown class) gives a
    // new blank IItem.
    std::shared_ptr<IItem> GetItem(const IItem* item) const;
    std::shared_ptr<IItem> GetItem(const std::shared_ptr<const IItem>& item) const { return GetItem(item.get()); }
    // A copy of the first record with exactly this name; none (without report) when absent.
    std::shared_ptr<IItem> GetItem(std::string_view name) const;
    // With byReference the record itself, read-only: the catalogue must not change through it.
    std::shared_ptr<const IItem> GetItem(std::string_view name, bool byReference) const;
    void CopyItem(int id, std::shared_ptr<IItem>& itemInfo) const;
    // Fails as well when the record is not a garment.
    void CopyItem(int id, std::shared_ptr<ClothingItem>& itemInfo) const;

    // Look-ups.
    // -1, with a warning, for a name that is not in the catalogue.
    int GetItemID(std::string_view name) const;
    // The ammunition box that feeds guns of the type (light, heavy, shotgun, sniper); -1 otherwise.
    int GetAmmo(GunItem::AmmoType ammoType) const;
    bool CheckIDValidity(int id) const;
    ItemTemplate GetItemPrefab(int id) const;
    ItemTemplate GetItemPrefab(std::string_view name) const;
    // Empty when there is no such record.
    std::string GetNickNameByName(std::string_view name) const;
    std::string GetNameByIndex(int index) const;
    std::string GetNickNameByIndex(int index) const;
    ItemTemplate GetPrefab(std::string_view itemName) const;
    ItemTemplate GetPrefab(std::string_view parentFolder, std::string_view itemName) const;
    ItemSprite GetSpriteIcon(std::string_view itemName) const;

    // The empty-slot test of storages: the name "Null" in any case, or no item at all.
    static bool CheckIsItemNull(const IItem* Item);
    static bool CheckIsItemNull(const std::shared_ptr<const IItem>& Item) { return CheckIsItemNull(Item.get()); }
    // A gun's ammo / maxAmmo or an ammunition box's usedSpace / maxSpace; false and 0 / 0 otherwise.
    static bool GetSpace(const IItem* Item, int& Current, int& Max);
    // The last recipe for the product; a blank recipe named "Null" when there is none.
    ItemCraft GetCraftingMaterials(std::string_view name) const;

    // The description of a fresh copy of the record (so a gun shows the catalogue's ammunition).
    static std::string GetFullFormattedDescription(int ItemID);
    static std::string GetFullFormattedDescription(const IItem* Item);
    static std::string GetFullFormattedDescription(const std::shared_ptr<const IItem>& Item)
    {
        return GetFullFormattedDescription(Item.get());
    }

    // Editor checks.
    void DebugItems() const;
    void CheckAllItemsDescription_Completed() const;
    void Initialize();
    void SaveDatabaseAssets() {}

    // The game's catalogue file.
    static std::filesystem::path GameCatalogueFile();
    // Replaces the records and recipes with those of the file. A file that breaks the catalogue
    // rules is refused as a whole: every problem is logged as an error and the lists stay empty.
    bool LoadCatalogue(const std::filesystem::path& file);
    const std::vector<std::string>& CatalogueErrors() const { return m_CatalogueErrors; }

private:
    bool blockErrorPrinting = false;
    std::filesystem::path m_CatalogueFile;
    std::vector<std::string> m_CatalogueErrors;
};
