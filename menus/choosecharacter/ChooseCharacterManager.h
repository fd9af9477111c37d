#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "combat/health/PlayerHealth.h"
#include "game/player/CharacterInfo.h"
#include "save/PlayerDataSaver.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Sprite;
class Transform;
} // namespace Engine
struct WorldDataWrapper;

// The character list, and the one way into the game: writes the scene hand-over keys, writes a
// new character's queued first record and loads the game scene with its map.
class ChooseCharacterManager : public Engine::MonoBehaviour {
    QV_COMPONENT(ChooseCharacterManager)

public:
    static Engine::Ref<ChooseCharacterManager> Instance;

    Engine::Ref<Engine::GameObject> chooseCharacterSlotPrefab;
    Engine::Ref<Engine::Transform> SlotsHolder;
    Engine::Ref<Engine::GameObject> DeleteCharPopUpPrefab;
    // Map pictures by map index (colours stand in for them).
    std::vector<Engine::Color> worldsImage;

    // Folder names on disk.
    std::vector<std::string> SavedCharacters;
    std::vector<std::string> SavedWorlds;

    std::string _deleteCharNameQueue;
    std::string _deleteWorldNameQueue;
    int _deleteIndexQueue = -1;

    Engine::Ref<PlayerDataSaver> _pdSaverQueue;
    Engine::Ref<PlayerHealth> _charHealthQueue;
    std::optional<CharacterInfo> _charInfoQueue;
    int _charIndexQueue = -1;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ChooseCharacter(const std::string& Name, int Index, const std::string& Occupation, PlayerDataSaver* DataSaver,
                         PlayerHealth* CharHealth, const CharacterInfo* CharInfo);
    void ChooseWorld(int WorldToLoad);
    void EnterCharacterWorld(const std::string& Name, int Index, const std::string& Occupation, int WorldToLoad);
    void LoadCharacters();
    void RemoveCharacterSaveQueue();
    void CancelCharacterCreation();
    void DeleteCharacter(const std::string& name, int index);
    void DeleteCharacterApproved();

    bool HasQueuedSave() const { return static_cast<bool>(_pdSaverQueue); }
    Engine::GameObject* DeletePopUp() const { return m_DeletePopUp.Get(); }

    // The summary shown under an entry.
    static std::string WorldSummary(const WorldDataWrapper& record);

private:
    Engine::Ref<Engine::GameObject> m_DeletePopUp;
};
