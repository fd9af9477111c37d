#pragma once

#include "core/items/ClothingItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

class ItemDatabase;

// The garments and the character's style pieces (hair, eyes, eyebrows, mouth), all catalogue
// clothing records. Style names begin with "M" for male and "F" for female styles.
class ItemClothingDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(ItemClothingDatabase)

public:
    using ClothingRef = std::shared_ptr<const ClothingItem>;

    static Engine::Ref<ItemClothingDatabase> Instance;

    // Loads the game's clothing lists when it wakes.
    ItemClothingDatabase();
    // An empty path loads nothing.
    explicit ItemClothingDatabase(std::filesystem::path tableFile);

    // The catalogue's own records.
    std::vector<std::shared_ptr<ClothingItem>> Clothings;
    std::vector<std::shared_ptr<ClothingItem>> HairStyles;
    std::vector<std::shared_ptr<ClothingItem>> EyesStyles;
    std::vector<std::shared_ptr<ClothingItem>> EyebrowsStyles;
    std::vector<std::shared_ptr<ClothingItem>> MouthStyles;

    // Loads the lists against the item catalogue on the same object (else the published one), as
    // soon as there is one.
    void Awake() override;
    void OnDestroy() override;

    // A copy of catalogue item itemID as a garment. The blank clothing record for -1, for an id
    // outside the catalogue (reported) and for an item that is not a garment (worn ids come from
    // save files).
    std::shared_ptr<ClothingItem> GetClothing(int itemID) const;
    // The index in Clothings; -1, with a warning, when absent.
    int GetID_ByName(std::string_view itemName) const;
    // The style itself, read-only; a new blank record, with a warning, when absent.
    ClothingRef GetHairStyle(std::string_view hairStyleName) const;
    // The styles themselves, read-only, in list order: "M" names with GetMale, "F" names with GetFemale.
    std::vector<ClothingRef> GetHairStyles(bool GetMale, bool GetFemale) const;
    std::vector<ClothingRef> GetEyesStyles(bool GetMale, bool GetFemale) const;
    std::vector<ClothingRef> GetEyebrowsStyles(bool GetMale, bool GetFemale) const;
    // The garments themselves, read-only; a new blank record, with a warning, when absent.
    ClothingRef GetItemClothing(int itemID) const;
    ClothingRef GetItemClothing(ClothingItem::ClothingSet ClothingSet, ClothingItem::GarmentType GarmentType) const;
    ClothingRef GetItemClothing_ByName(std::string_view itemName) const;
    int GetBagSpace_ByName(std::string_view itemName) const;
    // 0 for a negative id or an item that is not a garment.
    int GetClothingBagSpace(int itemID) const;
    static Engine::Ref<Engine::GameObject> GetPrefab(std::string_view parentFolder, std::string_view itemName);

    // The lists are editor data: nothing is built in code.
    void Initialize(ItemDatabase&) {}
    void SaveDatabaseAssets() {}

    static std::filesystem::path GameTableFile();
    // Garments and styles are named; each must be a clothing record of `database`.
    bool LoadTableFile(const std::filesystem::path& file, const ItemDatabase* database);

private:
    const ItemDatabase* Catalogue() const;
    // The stored file is read once the item catalogue is there: at once when it is, else when a
    // catalogue wakes or the table is first used.
    void ResolvePendingLoad();
    bool m_LoadPending = false;

    std::filesystem::path m_TableFile;
};
