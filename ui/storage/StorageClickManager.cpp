#include "ui/storage/StorageClickManager.h"

void StorageClickManager::InstantiateScreenPrefab() { m_Open = !m_Open; }
