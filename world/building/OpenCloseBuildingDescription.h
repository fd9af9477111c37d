#pragma once

#include "world/building/BuildingDescription.h"

#include <string>

// A built part with doors, windows or hatches: the open state of each openable lives in the
// part's record as "1"/"0" entries joined by "/", in the order of the openables.
class OpenCloseBuildingDescription : public BuildingDescription {
    QV_COMPONENT(OpenCloseBuildingDescription)

public:
    // The base steps, then every openable of the part is forced into its stored state.
    void Initialize(std::shared_ptr<BuildingItem> Building) override;
    // Rewrites the stored text with entry Index set to TrueOrFalse.
    void SetState(int InteractableCount, int Index, int TrueOrFalse);
    // Appends the new text to DataToSave: a stored text of another length starts again from
    // all closed.
    void SaveState(std::string& DataToSave, int InteractableCount, int Index, int TrueOrFalse) const;
};
