#pragma once

#include "core/common/Debugging.h"
#include "engine/platform/Text.h"
#include "save/ItemsSerializer.h"
#include "save/StorageSaverRegistry.h"

#include <string>
#include <string_view>

// What the storage-building and car-trunk savers share: the flags of an entry in reports, and
// filling a record's list in place from a file's text.
namespace StorageFiles {

template <class TContainer>
std::string Flags(const TContainer* entry)
{
    const auto text = [](bool b) { return b ? "True" : "False"; };
    return Engine::Text::Format("Container[{0}] Database[{1}] Wrapper[{2}]", text(entry != nullptr),
                                text(entry && entry->StorageDatabase), text(entry && entry->StorageItemsWrapper));
}

// The record keeps its list object, which the storage shares; a text without a list empties it.
inline void FillRecord(StorageItemsWrapper& record, const std::string& text)
{
    record.DeserializedItems->clear();
    if (auto items = ItemsSerializer::DeserializeItems(text))
        for (auto& item : *items) record.DeserializedItems->push_back(std::move(item));
}

} // namespace StorageFiles
