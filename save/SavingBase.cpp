#include "save/SavingBase.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "save/FileManager.h"
#include "save/GameSavingManager.h"
#include "save/SaveDataPathsGenerator.h"

bool SavingBase::DeleteData(const std::string& /*FileName*/)
{
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Delete Data", "Deleting save data is not implemented",
                             {}, gameObject()->name);
    return false;
}

void SavingBase::InitializeSaver(GameSavingManager* SavingManager)
{
    _savingManager = SavingManager;
    IsDoneLoading = false;
}

std::optional<SaveDataPaths> SavingBase::GetSavePath(std::shared_ptr<DataLoadType> LoadType,
                                                     std::string_view FileNamePrefix,
                                                     std::string_view FileNameSuffix) const
{
    return SaveDataPathsGenerator::GetSavePath(_dataSavePath, std::move(LoadType), m_SaveDataType, _loadedCharacterName,
                                               _loadedWorldName, SessionID, FileNamePrefix, FileNameSuffix);
}

bool SavingBase::IsDataExisting() const
{
    const GameSavingManager* hub = _savingManager.Get();
    auto paths = GetSavePath(hub ? hub->LoadType : std::make_shared<DataLoadType>());
    return paths && FileManager::IsFileExisting(paths->GetDataPath());
}

void SavingBase::SetNamesLoaded(std::string_view CharNameLoaded, std::string_view WorldNameLoaded)
{
    _loadedCharacterName = std::string(CharNameLoaded);
    _loadedWorldName = std::string(WorldNameLoaded);
}
