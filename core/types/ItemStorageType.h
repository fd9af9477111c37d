/*
 * Defines a three-way answer about the room left in a storage, with its printable names.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class ItemStorageType {
public:
    ItemStorageType() = delete;

    // The answer of a storage's fullness test.
    enum class StorageFullType : std::int32_t {
        Available = 0,
        // With three states, a yes-or-no check has to choose which side PartiallyFull falls on.
        PartiallyFull = 1,
        Full = 2,
    };
};

template <>
struct EnumTable<ItemStorageType::StorageFullType> {
    using E = ItemStorageType::StorageFullType;
    static constexpr std::array members{
        std::pair{E::Available, std::string_view("Available")},
        std::pair{E::PartiallyFull, std::string_view("PartiallyFull")},
        std::pair{E::Full, std::string_view("Full")},
    };
};

} // namespace Global::Types
