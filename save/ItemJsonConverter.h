#pragma once

#include "core/items/IItem.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

// Reads one item record: a fresh catalogue copy of the record's itemID, filled from the keys of
// the record class named by its classType. A record that is not an object, names no class,
// names an id outside the catalogue or a class the catalogue item is not of is reported and
// read as none; it is never forced into another class. A value outside its range (a negative
// amount, ammunition past the magazine, an unknown enumeration) is brought into range, taking the
// catalogue's value for an unknown enumeration, and reported: the item is kept.
class ItemJsonConverter {
public:
    static std::shared_ptr<IItem> Read(const nlohmann::json& record);
};
