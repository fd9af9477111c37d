/*
 * Lists the saved characters and takes a chosen one into the game or deletes it. Entering needs
 * two calls in order: ChooseCharacter stores name and index in the preferences and may queue a new
 * character's data, then ChooseWorld writes that queue, stores the map and loads the scenes.
 * Deleting also has two steps: DeleteCharacter remembers the target and asks, and
 * DeleteCharacterApproved removes folders and progression and lists again. A character and its
 * world share one name, and so one folder name under plyr and wrld.
 */
#include "menus/choosecharacter/ChooseCharacterManager.h"

#include "combat/health/PlayerHealth.h"
#include "core/common/Debugging.h"
#include "core/types/Common.h"
#include "core/types/DifficultyType.h"
#include "core/types/WeatherType.h"
#include "engine/core/GameObject.h"
#include "game/progression/PlayerStats.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/startup/GameplayManager.h"
#include "game/startup/SceneLoader.h"
#include "menus/choosecharacter/ChooseCharacter_ClicksCaller.h"
#include "menus/mainmenu/MainMenuManager.h"
#include "menus/world/MapList.h"
#include "save/FileManager.h"
#include "save/GameSavingManager.h"
#include "save/PlayerDataSaver.h"
#include "save/SaveFolderName.h"
#include "save/WorldDataWrapper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Engine;
using Global::Debugging;

Ref<ChooseCharacterManager> ChooseCharacterManager::Instance;

namespace {

struct Listed {
    std::string folder;
    std::string name;
};

} // namespace

void ChooseCharacterManager::Awake()
{
    // The first manager keeps the role; a second one alive at the same time does not replace it.
    if (!Instance) Instance = this;
}

void ChooseCharacterManager::OnDestroy()
{
    // A manager that never became the instance must not clear the one that did.
    if (Instance.Get() == this) Instance = nullptr;
}

// Showing the list again rebuilds it from disk and drops a new character that was queued but never
// entered a world.
void ChooseCharacterManager::OnEnable()
{
    LoadCharacters();
    RemoveCharacterSaveQueue();
}

std::string ChooseCharacterManager::WorldSummary(const WorldDataWrapper& record)
{
    using namespace Global::Types;
    // A clock that is not finite or is negative counts as 0, which keeps the conversion to whole
    // minutes below defined and its result from going negative.
    const float t = std::isfinite(record.CurrentTime) ? std::max(0.0f, record.CurrentTime) : 0.0f;
    // 15 clock units an hour; 0 starts the day.
    const int minutes = static_cast<int>(t * 4.0f) % (24 * 60);
    // One clock unit is 4 minutes: a clock of 100 gives 400 minutes and "06:40", and 360 wraps
    // round to "00:00". The wrap also keeps the text at five characters, well inside the buffer.
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", minutes / 60, minutes % 60);
    return "Day no.    : " + std::to_string(record.TotalDays) +
           "\nDifficulty : " + EnumText(static_cast<DifficultyType::Difficulty>(record.Difficulty)) +
           "\nTime       : " + time +
           "\nSeason     : " + EnumText(static_cast<WeatherType::Season>(record.CurrentSeason)) +
           "\nWeather    : " + EnumText(static_cast<WeatherType::Weather>(record.CurrentWeather));
}

void ChooseCharacterManager::LoadCharacters()
{
    // The loop counts up against the live child count, so it relies on Destroy leaving the
    // holder's children in place while it runs.
    if (Transform* holder = SlotsHolder.Get())
        for (std::size_t i = 0; i < holder->childCount(); ++i) Destroy(holder->GetChild(i)->gameObject());

    // A listing that returns no value is treated as empty, so the screen shows no entries.
    SavedCharacters = GameSavingManager::GetAllCharacters().value_or(std::vector<std::string>{});
    SavedWorlds = GameSavingManager::GetAllWorlds().value_or(std::vector<std::string>{});

    // The listing comes decoded and in order; the folder is the name's own encoding.
    const std::filesystem::path save = FileManager::SaveFolder();
    std::vector<Listed> listed;
    for (const std::string& name : SavedCharacters) listed.push_back({SaveFolderName::FromName(name), name});

    GameObject* prefab = chooseCharacterSlotPrefab.Get();
    Transform* holder = SlotsHolder.Get();
    if (prefab == nullptr || holder == nullptr) return;
    for (const Listed& entry : listed) {
        // Stays -1 when no record can be read, so such a character is given an index below just
        // like one whose record holds a negative index.
        int index = -1;
        if (auto record = PlayerDataSaver::ReadRecord(save / "plyr" / entry.folder)) index = record->CharacterIndex;
        if (index < 0) {
            // An older record: it takes the next index, which the save system writes at its next save.
            index = std::max(0, PlayerPrefs::GetInt("CharactersCount", 0));
            // Advanced at once so that two such entries in one listing get different indexes: with
            // a count of 3 they take 3 and 4, and the count ends at 5.
            PlayerPrefs::SetInt("CharactersCount", index + 1);
        }
        GameObject* slot = Instantiate(prefab, holder, false);
        slot->name = "Character " + entry.name;
        auto* caller = slot->GetComponent<ChooseCharacter_ClicksCaller>();
        // A prefab without the caller component still leaves its named slot in the list, but
        // without data or summary.
        if (caller == nullptr) continue;
        caller->CharacterName = entry.name;
        caller->CharacterOccupation = "";
        caller->Index = index;
        if (Text* t = caller->CharacterNameText.Get()) t->text = entry.name;
        const std::string world = (save / "wrld" / SaveFolderName::FromName(entry.name) / "wrldnf.json").string();
        // Started on the entry because rebuilding the list can destroy the entry while its read is
        // still waiting; the routine then ends with it.
        caller->StartCoroutine(caller->ReadWorldSummary(world));
    }
}

// Destroys the objects that carry the queued saver and health, so the queue owns them once
// ChooseCharacter has accepted them. Calling it with an empty queue does no harm.
void ChooseCharacterManager::RemoveCharacterSaveQueue()
{
    if (PlayerDataSaver* saver = _pdSaverQueue.Get()) Destroy(saver->gameObject());
    if (PlayerHealth* health = _charHealthQueue.Get()) Destroy(health->gameObject());
    _pdSaverQueue = nullptr;
    _charHealthQueue = nullptr;
    _charInfoQueue.reset();
    _charIndexQueue = -1;
}

void ChooseCharacterManager::CancelCharacterCreation() { RemoveCharacterSaveQueue(); }

// Records the choice for the game scene, using the character's name and index for the world too.
// The last three arguments count only together: if one of them is null, the queue is left as it
// is.
void ChooseCharacterManager::ChooseCharacter(const std::string& Name, int Index, const std::string& Occupation,
                                             PlayerDataSaver* DataSaver, PlayerHealth* CharHealth,
                                             const CharacterInfo* CharInfo)
{
    GameplayManager* game = GameplayManager::Instance.Get();
    if (game != nullptr) game->CharacterNameLoaded = Name;
    PlayerPrefs::SetString("CharacterNameToLoad", Name);
    PlayerPrefs::SetString("CharOccupationToLoad", Occupation);
    PlayerPrefs::SetInt("CharacterIndexToLoad", Index);
    if (DataSaver != nullptr && CharHealth != nullptr && CharInfo != nullptr) {
        // Clearing destroys the queued saver's object, so it is skipped when the same saver is
        // handed in again; otherwise the queue would point at an object being destroyed.
        if (_pdSaverQueue.Get() != DataSaver) RemoveCharacterSaveQueue();
        _pdSaverQueue = DataSaver;
        _charHealthQueue = CharHealth;
        // Held as a copy, so the caller's CharacterInfo need not outlive this call.
        _charInfoQueue = *CharInfo;
        _charIndexQueue = Index;
    }
    if (game != nullptr) game->WorldNameLoaded = Name;
    PlayerPrefs::SetString("WorldNameToLoad", Name);
    PlayerPrefs::SetInt("WorldIndexToLoad", Index);
}

// Expects ChooseCharacter to have run first, since the game scene finds the character through the
// preferences written there.
void ChooseCharacterManager::ChooseWorld(int WorldToLoad)
{
    // Writes the new character before the scene load is requested. A character picked from the
    // list normally has nothing queued and skips this.
    if (PlayerDataSaver* saver = _pdSaverQueue.Get(); saver != nullptr && _charInfoQueue)
        saver->SaveFirstRecord(_charHealthQueue.Get(), *_charInfoQueue, _charIndexQueue);
    // Adjusted before it is stored, so the game manager, the preferences and the scene lookup all
    // get the same map.
    WorldToLoad = MapList::Usable(WorldToLoad);
    if (GameplayManager* game = GameplayManager::Instance.Get()) game->WorldMapLoaded = WorldToLoad;
    PlayerPrefs::SetInt("WorldMapToLoad", WorldToLoad);
    const int game = Global::Constants::Common::GameWorldsSceneIndex;
    const int map = MapList::SceneOf(WorldToLoad);
    // The hand-over as the game scene will read it, for a --log of the run.
    Global::Debugging::Print(Global::Debugging::MessageLevel::Log, "Scene hand-over",
                             "Character \"" + PlayerPrefs::GetString("CharacterNameToLoad") + "\" (index " +
                                 std::to_string(PlayerPrefs::GetInt("CharacterIndexToLoad", 0)) + "), world \"" +
                                 PlayerPrefs::GetString("WorldNameToLoad") + "\" on map " +
                                 std::to_string(WorldToLoad) + ": scene " + std::to_string(game) + " with scene " +
                                 std::to_string(map),
                             {}, "ChooseCharacterManager");
    if (SceneLoader* loader = SceneLoader::Instance.Get()) loader->LoadScene(game, {map});
}

void ChooseCharacterManager::EnterCharacterWorld(const std::string& Name, int Index, const std::string& Occupation,
                                                 int WorldToLoad)
{
    // The null arguments mean that no first record is queued by this route.
    ChooseCharacter(Name, Index, Occupation, nullptr, nullptr, nullptr);
    ChooseWorld(WorldToLoad);
}

// Deletes nothing yet: it remembers the target and shows the question. Asking about another
// character replaces both the target and the open pop-up.
void ChooseCharacterManager::DeleteCharacter(const std::string& name, int index)
{
    _deleteCharNameQueue = name;
    _deleteWorldNameQueue = name;
    _deleteIndexQueue = index;
    if (GameObject* old = m_DeletePopUp.Get()) Destroy(old);
    GameObject* prefab = DeleteCharPopUpPrefab.Get();
    MainMenuManager* menu = MainMenuManager::Instance.Get();
    // Placed under the main menu when there is one, otherwise under this object.
    if (prefab != nullptr) m_DeletePopUp = Instantiate(prefab, menu ? menu->transform() : transform(), false);
}

void ChooseCharacterManager::DeleteCharacterApproved()
{
    // With both names empty nothing is waiting for an answer, as after an earlier approval, so a
    // second click on the button has no effect.
    if (_deleteCharNameQueue.empty() && _deleteWorldNameQueue.empty()) return;
    const std::string character = SaveFolderName::FromName(_deleteCharNameQueue);
    const std::string world = SaveFolderName::FromName(_deleteWorldNameQueue);
    FileManager::DeleteFolder("plyr/" + character);
    FileManager::DeleteFolder("wrld/" + world);
    FileManager::DeleteFolder(std::string(FileManager::BackupsSubDirectory) + "/" + character);
    // DeleteCharacter queues the same name twice, so the backups normally share one folder that is
    // already gone by now.
    if (world != character) FileManager::DeleteFolder(std::string(FileManager::BackupsSubDirectory) + "/" + world);
    // The progression lives in the preferences, under the character's stable index.
    PlayerStats::RemoveProgression(_deleteIndexQueue);
    _deleteCharNameQueue.clear();
    _deleteWorldNameQueue.clear();
    _deleteIndexQueue = -1;
    if (GameObject* popUp = m_DeletePopUp.Get()) Destroy(popUp);
    m_DeletePopUp = nullptr;
    // Runs last, so that the list is read after the folders were deleted.
    LoadCharacters();
}
