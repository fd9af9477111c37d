#pragma once

#include "core/types/DifficultyType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

// The new-world screen: the map and difficulty of a new character's world; writes the world's
// first record and enters the game.
class WorldCreationManager : public Engine::MonoBehaviour {
    QV_COMPONENT(WorldCreationManager)

public:
    using Difficulty = Global::Types::DifficultyType::Difficulty;

    static Engine::Ref<WorldCreationManager> Instance;

    std::vector<Engine::Ref<Engine::Image>> worldMapImages;
    Engine::Ref<Engine::Text> DifficultyDescription;
    int _inputWorld = 0;
    Difficulty _difficulty = Difficulty::Normal;
    std::string _inputWorldName;

    void Awake() override;
    void OnDestroy() override;

    void SetWorld(int index);
    void SetDifficulty(int difficulty);
    void SetDifficulty(Difficulty difficulty);
    void SetNewWorldName(const std::string& name);
    // Checks in order: a typed name whose world folder exists is refused, then a world without
    // a chosen character; false when refused or when no world record could be written (nothing
    // is entered then).
    bool SaveNewWorld();
    // The typed name, trimmed, names a world folder on disk (an empty name never does).
    static bool WorldNameTaken(const std::string& typed);
};
