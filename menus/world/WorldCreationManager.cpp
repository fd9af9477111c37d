/*
 * Collects the choices of the new-world screen and turns them into a world's first record. The
 * setters only store a choice and update what the screen shows; nothing reaches the disk until
 * SaveNewWorld. That method checks the name and the character, writes the record through a
 * temporary saving hub, and then hands the chosen map to ChooseCharacterManager.
 */
#include "menus/world/WorldCreationManager.h"

#include "core/difficulty/DifficultyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/startup/GameplayManager.h"
#include "core/common/Debugging.h"
#include "menus/character/CharacterNames.h"
#include "menus/choosecharacter/ChooseCharacterManager.h"
#include "menus/world/MapList.h"
#include "save/GameSavingManager.h"
#include "save/WorldDataSaver.h"
#include "save/SaveFolderName.h"
#include "save/WorldDataWrapper.h"
#include "ui/tooltips/ToolTipManager.h"

#include <algorithm>

using namespace Engine;

Ref<WorldCreationManager> WorldCreationManager::Instance;

// The newest instance takes over the static reference. Setting the difficulty here also fills the
// description text before the player has picked anything.
void WorldCreationManager::Awake()
{
    Instance = this;
    SetDifficulty(Difficulty::Normal);
}

void WorldCreationManager::OnDestroy()
{
    // A later screen may already have replaced the reference; clearing it without this test would
    // drop the live one.
    if (Instance.Get() == this) Instance = nullptr;
}

void WorldCreationManager::SetDifficulty(int difficulty)
{
    // The range is tested before the cast, so the enum never holds a value outside -1 to 2; a bad
    // number leaves the earlier choice in place.
    if (difficulty < -1 || difficulty > 2) return;
    SetDifficulty(static_cast<Difficulty>(difficulty));
}

void WorldCreationManager::SetDifficulty(Difficulty difficulty)
{
    _difficulty = difficulty;
    if (Text* t = DifficultyDescription.Get()) t->text = DifficultyManager::GetDescription(difficulty);
}

void WorldCreationManager::SetWorld(int index)
{
    // Count covers only the offered maps, so a hidden one cannot be chosen here even though IsMap
    // would accept its index.
    if (index < 0 || index >= MapList::Count()) return;
    _inputWorld = index;
    for (std::size_t j = 0; j < worldMapImages.size(); ++j)
        if (Image* image = worldMapImages[j].Get())
            image->color = static_cast<int>(j) == index ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(0.5f, 0.5f, 0.5f, 1.0f);
}

void WorldCreationManager::SetNewWorldName(const std::string& name) { _inputWorldName = name; }

bool WorldCreationManager::WorldNameTaken(const std::string& typed)
{
    const std::string name = CharacterNames::Trim(typed);
    // A blank name counts as free, so SaveNewWorld goes on to its character check instead of
    // reporting a clash.
    if (name.empty()) return false;
    std::vector<std::string> worlds;
    if (const ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get()) worlds = chooser->SavedWorlds;
    // The folders on disk count too: the list may be older than the files.
    if (auto onDisk = GameSavingManager::GetAllWorlds()) worlds.insert(worlds.end(), onDisk->begin(), onDisk->end());
    // The comparison is between folder names, so the typed name has to be converted first; two
    // different names that give the same folder therefore clash.
    const std::string folder = SaveFolderName::FromName(name);
    return std::find(worlds.begin(), worlds.end(), folder) != worlds.end();
}

bool WorldCreationManager::SaveNewWorld()
{
    if (WorldNameTaken(_inputWorldName)) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "World name already exists!",
                                 "\"" + CharacterNames::Trim(_inputWorldName) + "\" names a saved world", {},
                                 gameObject()->name);
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip("World name already exists!", "Please choose another name", 2.0f,
                              ToolTipManager::UiClickType::None);
        return false;
    }
    const GameplayManager* game = GameplayManager::Instance.Get();
    // The record is stored under the chosen character's name; the typed name serves only for the
    // check above.
    const std::string worldName = game != nullptr ? game->CharacterNameLoaded : std::string();
    if (worldName.empty()) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Cannot create world",
                                 "No character was chosen for the new world", {}, gameObject()->name);
        return false;
    }

    WorldDataWrapper record;
    record.WorldName = worldName;
    // Stored as decimal text, the form MapList::ReadWorldPlace takes back: map 1 becomes "1".
    record.WorldPlace = std::to_string(_inputWorld);
    record.Difficulty = static_cast<int>(_difficulty);
    record.TotalDays = 0;
    record.CurrentTime = 45.0f;

    // The hub and saver exist just for this one write, so the record goes through the same saving
    // code as a running game.
    GameObject* holder = GameObject::Create("NewWorldHub");
    auto* hub = holder->AddComponent<GameSavingManager>();
    hub->SetManagerReferences(nullptr, nullptr, "", worldName);
    // Looked up before adding, so a saver already on the holder is reused and not doubled.
    auto* saver = holder->GetComponent<WorldDataSaver>();
    if (saver == nullptr) saver = holder->AddComponent<WorldDataSaver>();
    saver->InitializeSaver(hub);
    saver->SetNamesLoaded("", worldName);
    const bool written = saver->SaveData(record);
    // Destroyed before the result is tested, so neither outcome leaves the temporary hub in the
    // scene.
    Destroy(holder);
    if (!written) return false;

    // Reached only with a record on disk, so a failed write does not lead into a world that has
    // none.
    if (ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get()) chooser->ChooseWorld(_inputWorld);
    return true;
}
