#pragma once

#include "core/items/AttachmentItem.h"
#include "core/items/BuildingItem.h"
#include "core/items/FillerItem.h"
#include "core/items/GunItem.h"
#include "core/items/IItem.h"
#include "core/items/PlantItem.h"
#include "core/items/ToolItem.h"
#include "engine/math/Quaternion.h"
#include "save/VectorSerializer.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

// The save records of items: what can change after an item leaves the catalogue. Each field is
// one JSON key of the same name as the item field it mirrors; a record is one flat object with
// the base keys beside its own.
class IItemSerializer {
public:
    IItemSerializer() = default;
    virtual ~IItemSerializer() = default;

    IItem::ClassType classType = IItem::ClassType::IItem;
    int itemID = 0;
    std::string metadata;
    int currentAmount = 0;
    int indexOnInventory = 0;

    IItemSerializer& CopyFrom(const IItem& item);
    void CopyTo(IItem& item) const;

    nlohmann::json ToJson() const;
    // Writes this record's keys into an object.
    virtual void WriteKeys(nlohmann::json& out) const;
    // Sets the fields whose keys are present with a usable value; the names of keys present
    // with an unusable value are added to `badKeys`.
    virtual void ReadKeys(const nlohmann::json& in, std::vector<std::string>& badKeys);
    // Writes every field of the record into an item of its class (the reader's last step).
    virtual void FillItem(IItem& item) const;
    // Brings read values into the ranges the item allows, so a damaged or edited save keeps its
    // item rather than losing it. `catalogueCopy` is a fresh copy of the record's catalogue item:
    // it gives the bounds and the value that an unknown enumeration takes; `catalogueSize` bounds
    // the item ids a record refers to. Each change is added to `fixes` as "key saved -> kept".
    virtual void KeepInRange(const IItem& catalogueCopy, int catalogueSize, std::vector<std::string>& fixes);

    // The empty record for the class; none for a value without a class.
    static std::unique_ptr<IItemSerializer> Create(IItem::ClassType type);
    // The record of the item's class filled by its CopyFrom; none (with a report) when the item's
    // class value has no record or does not match its class.
    static std::unique_ptr<IItemSerializer> FromItem(const IItem& item);
};

class AttachmentItemSerializer : public IItemSerializer {
public:
    AttachmentItem::AttachmentType attachmentType = AttachmentItem::AttachmentType::None;

    AttachmentItemSerializer& CopyFrom(const AttachmentItem& item);
    void WriteKeys(nlohmann::json& out) const override;
    void ReadKeys(const nlohmann::json& in, std::vector<std::string>& badKeys) override;
    void FillItem(IItem& item) const override;
    void KeepInRange(const IItem& catalogueCopy, int catalogueSize, std::vector<std::string>& fixes) override;
};

class BuildingItemSerializer : public IItemSerializer {
public:
    int buildingInstanceID = 0;
    int buildingID = 0;
    VectorSerializer buildingPosition;
    // Euler degrees.
    VectorSerializer buildingRotation;
    int buildingHealth = 0;
    std::string specialAttributes;
    BuildingItem::BuildingType buildingType = BuildingItem::BuildingType::None;

    virtual BuildingItemSerializer& CopyFrom(const BuildingItem& item);
    void CopyTo(BuildingItem& item) const;
    void WriteKeys(nlohmann::json& out) const override;
    void ReadKeys(const nlohmann::json& in, std::vector<std::string>& badKeys) override;
    void FillItem(IItem& item) const override;
    void KeepInRange(const IItem& catalogueCopy, int catalogueSize, std::vector<std::string>& fixes) override;
};

// A built part of type Storage. Its contents are saved in their own files, so the writer
// leaves StorageItems empty.
class BuildingStorageItemSerializer : public BuildingItemSerializer {
public:
    BuildingStorageItemSerializer() = default;
    explicit BuildingStorageItemSerializer(std::vector<std::shared_ptr<IItemSerializer>> StorageItems_)
        : StorageItems(std::move(StorageItems_))
    {
    }

    std::vector<std::shared_ptr<IItemSerializer>> StorageItems;

    BuildingStorageItemSerializer& CopyFrom(const BuildingItem& item) override;
    void WriteKeys(nlohmann::json& out) const override;
};

class ClothingItemSerializer : public IItemSerializer {};
class ConsumableItemSerializer : public IItemSerializer {};

class FillerItemSerializer : public IItemSerializer {
public:
    int usedSpace = 0;
    int maxSpace = 0;
    bool deleteIfEmpty = false;

    FillerItemSerializer& CopyFrom(const FillerItem& item);
    void WriteKeys(nlohmann::json& out) const override;
    void ReadKeys(const nlohmann::json& in, std::vector<std::string>& badKeys) override;
    void FillItem(IItem& item) const override;
    void KeepInRange(const IItem& catalogueCopy, int catalogueSize, std::vector<std::string>& fixes) override;
};

class GadgetItemSerializer : public IItemSerializer {};

class GunItemSerializer : public IItemSerializer {
public:
    int ammo = 0;
    // Catalogue ids of the fitted parts; -1 for none.
    int magazine = 0;
    int scope = 0;
    int front = 0;
    int suppressor = 0;
    int rest = 0;

    GunItemSerializer& CopyFrom(const GunItem& item);
    void CopyTo(GunItem& item) const;
    void WriteKeys(nlohmann::json& out) const override;
    void ReadKeys(const nlohmann::json& in, std::vector<std::string>& badKeys) override;
    void FillItem(IItem& item) const override;
    void KeepInRange(const IItem& catalogueCopy, int catalogueSize, std::vector<std::string>& fixes) override;
};

class MaterialItemSerializer : public IItemSerializer {};
class MeleeItemSerializer : public IItemSerializer {};

class PlantItemSerializer : public IItemSerializer {
public:
    int plantID = 0;
    VectorSerializer plantPosition;
    // {"x", "y", "z", "w"}.
    Engine::Quaternion plantRotation{0.0f, 0.0f, 0.0f, 0.0f};
    int plantAge = 0;
    PlantItem::PlantState currentState = PlantItem::PlantState::Seed;
    int plantHealth = 0;
    float timePlanted = 0.0f;
    int dayPlanted = 0;

    PlantItemSerializer& CopyFrom(const PlantItem& item);
    void WriteKeys(nlohmann::json& out) const override;
    void ReadKeys(const nlohmann::json& in, std::vector<std::string>& badKeys) override;
    void FillItem(IItem& item) const override;
    void KeepInRange(const IItem& catalogueCopy, int catalogueSize, std::vector<std::string>& fixes) override;
};

class RangedItemSerializer : public IItemSerializer {};

class ToolItemSerializer : public IItemSerializer {
public:
    int toolCurrentValue = 0;

    ToolItemSerializer& CopyFrom(const ToolItem& item);
    void WriteKeys(nlohmann::json& out) const override;
    void ReadKeys(const nlohmann::json& in, std::vector<std::string>& badKeys) override;
    void FillItem(IItem& item) const override;
    void KeepInRange(const IItem& catalogueCopy, int catalogueSize, std::vector<std::string>& fixes) override;
};
