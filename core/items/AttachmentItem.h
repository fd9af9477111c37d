/*
 * Declares the item record for gun parts, which adds a single field, the slot, to what the base
 * item holds. A record is usually made through CreateInstance, which runs Init; a
 * default-constructed one already has its class value but fits no slot until Init or a full CopyTo
 * sets it. The table at the end gives the slot values their names as text.
 */
#pragma once

#include "core/items/IItem.h"

#include <memory>
#include <string>
#include <vector>

// A gun part (magazine, scope, front, suppressor, rest).
class AttachmentItem : public IItem {
    QV_ASSET(AttachmentItem)

public:
    // The gun slot the part fits.
    enum class AttachmentType : std::int32_t {
        // The numbers are written out, so adding or reordering names does not shift the existing
        // values.
        None = 0,
        Magazine = 1,
        Scope = 2,
        Front = 3,
        Suppressor = 4,
        Rest = 5,
    };

    // Sets the class value at construction, so a record is recognisable as an attachment even
    // before Init has run.
    AttachmentItem() { classType = ClassType::AttachmentItem; }

    AttachmentType attachmentType = AttachmentType::None;

    void Init(int id, std::string name, std::string nickName, std::string description, float durabilityReduct,
              float weight, int addAmount, int maxStack, bool isStackable, bool isEquippable, ItemType type,
              AnimType animType, AttachmentType attachmentType, float durability = 100.0f,
              float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {}, int currentAmount = 1,
              int indexOnInventory = -1, std::string metadata = {});
    // Passes every argument on to Init, so the defaults here are the ones that apply and should
    // match those of Init.
    static std::shared_ptr<AttachmentItem> CreateInstance(int id, std::string name, std::string nickName,
        std::string description, float durabilityReduct, float weight, int addAmount, int maxStack,
        bool isStackable, bool isEquippable, ItemType type, AnimType animType, AttachmentType attachmentType,
        float durability = 100.0f, float animSpeed = 1.0f, ItemTemplate prefab = {}, ItemSprite icon = {},
        int currentAmount = 1, int indexOnInventory = -1, std::string metadata = {});

    void CopyTo(IItem* item, bool IncludeVariatingAtRuntimeOnly) override;
};

// Member names for messages and descriptions.
namespace Global::Types {

// Specialised for this enum only. A new slot needs a row here as well, since the list is not
// derived from the enum.
template <>
struct EnumTable<AttachmentItem::AttachmentType> {
    using E = AttachmentItem::AttachmentType;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Magazine, std::string_view("Magazine")},
        std::pair{E::Scope, std::string_view("Scope")},
        std::pair{E::Front, std::string_view("Front")},
        std::pair{E::Suppressor, std::string_view("Suppressor")},
        std::pair{E::Rest, std::string_view("Rest")},
    };
};

} // namespace Global::Types
