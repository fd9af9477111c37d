/*
 * Moves the open states of a part's doors and windows between the text in its building record and
 * the openables themselves. Initialize reads the text and forces each openable into its state;
 * later SetState rewrites the text when an openable saves a change.
 */
#include "world/building/OpenCloseBuildingDescription.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "world/building/Interactable_OpenClose.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Blank text gives no entries at all, which callers read as nothing stored. Otherwise empty pieces
// are kept: "1/0" gives two entries and "1/" gives "1" and an empty one.
std::vector<std::string> SplitEntries(std::string_view text)
{
    std::vector<std::string> entries;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return entries;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        entries.emplace_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return entries;
}

} // namespace

void OpenCloseBuildingDescription::Initialize(std::shared_ptr<BuildingItem> Building)
{
    // Must come first, because it stores the record whose specialAttributes are read below.
    BuildingDescription::Initialize(std::move(Building));
    try {
        const std::vector<Interactable_OpenClose*> openables = gameObject()->GetComponentsInChildren<Interactable_OpenClose>();
        const std::vector<std::string> entries =
            itemDescription ? SplitEntries(itemDescription->specialAttributes) : std::vector<std::string>{};
        // Runs to the longer of the two, so a mismatch shows. With 3 entries for 2 openables both
        // are set before the third step throws; with 1 entry for 2 openables the second is closed.
        const std::size_t count = std::max(openables.size(), entries.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (i >= openables.size())
                throw std::out_of_range("The stored state has " + std::to_string(entries.size()) + " entries for " +
                                        std::to_string(openables.size()) + " openables.");
            if (i < entries.size() && entries[i] == "1")
                openables[i]->ForceOpen();
            else
                openables[i]->ForceClose();
        }
    } catch (const std::exception& error) {
        // The error stops here, so the part stays standing. If it reached BuildGranted, the new
        // part would be destroyed.
        Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Cannot Initialize hinge/roller/etc of building",
                                 std::string("An error has occured while initializing building interactable hinge/roller/etc.\n") +
                                     error.what(),
                                 {}, gameObject()->name);
    }
}

void OpenCloseBuildingDescription::SetState(int InteractableCount, int Index, int TrueOrFalse)
{
    if (!itemDescription) return;
    // Built apart from the record, since SaveState still reads the old text while appending the
    // new one.
    std::string text;
    SaveState(text, InteractableCount, Index, TrueOrFalse);
    itemDescription->specialAttributes = std::move(text);
}

void OpenCloseBuildingDescription::SaveState(std::string& DataToSave, int InteractableCount, int Index,
                                             int TrueOrFalse) const
{
    const std::vector<std::string> old =
        itemDescription ? SplitEntries(itemDescription->specialAttributes) : std::vector<std::string>{};
    // For 3 openables with index 1 opening, "1/0/0" becomes "1/1/0", while an empty text or one of
    // another length gives "0/1/0". An index outside the count changes no entry.
    const bool reset = old.empty() || static_cast<int>(old.size()) != InteractableCount;
    for (int i = 0; i < InteractableCount; ++i) {
        if (i > 0) DataToSave += '/';
        if (i == Index)
            DataToSave += std::to_string(TrueOrFalse);
        else if (reset)
            DataToSave += '0';
        else
            DataToSave += old[static_cast<std::size_t>(i)];
    }
}
