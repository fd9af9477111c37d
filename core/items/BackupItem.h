#pragma once

#include "core/items/IItem.h"

// An older record kind with nothing of its own and no class value; the game never makes one.
class BackupItem : public IItem {
    QV_ASSET(BackupItem)
};
