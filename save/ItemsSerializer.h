#pragma once

#include "core/items/IItem.h"
#include "core/items/serializers/ItemSerializers.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Routes item lists to their records and back: every slot of a list is one record, the "Null"
// placeholders of empty slots included.
class ItemsSerializer {
public:
    // Items whose class has no record are reported and left out.
    static std::vector<std::unique_ptr<IItemSerializer>> SerializeItems(const std::vector<std::shared_ptr<IItem>>& items);
    // The records as one JSON array.
    static nlohmann::json SerializeItemsToJson(const std::vector<std::shared_ptr<IItem>>& items);
    // A JSON array of item records; a record that cannot be read is a null slot the storage turns
    // into a placeholder. Nothing (with a report) when the text is no array.
    static std::optional<std::vector<std::shared_ptr<IItem>>> DeserializeItems(std::string_view DataString);
    static std::optional<std::vector<std::shared_ptr<IItem>>> DeserializeItemsJson(const nlohmann::json& array);
};
