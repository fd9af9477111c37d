#pragma once

#include "save/SavingBase.h"

#include <string>
#include <vector>

// Keeps the hotkey bar "itmshtky" in the character's folder: for each hotkey the inventory slot
// of its item, -1 for none.
class PlayerHotkeysSaver : public SavingBase {
    QV_COMPONENT(PlayerHotkeysSaver)

public:
    void InitializeSaver(GameSavingManager* SavingManager) override;
    bool SaveData(const std::string& SaveSessionID) override;
    bool LoadData() override;
    const char* SaverName() const override { return "PlayerHotkeysSaver"; }

    // The record written or read last; empty before either.
    std::vector<int> Hotkeys;
};
