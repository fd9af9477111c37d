#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>

namespace Engine {
class Image;
class Text;
} // namespace Engine

// One entry of the character list (and the delete question's confirm button).
class ChooseCharacter_ClicksCaller : public Engine::MonoBehaviour {
    QV_COMPONENT(ChooseCharacter_ClicksCaller)

public:
    int Index = 0;
    std::string CharacterName;
    std::string CharacterOccupation;
    Engine::Ref<Engine::Text> CharacterNameText;
    Engine::Ref<Engine::Image> WorldToLoadImage;
    Engine::Ref<Engine::Text> WorldDataText;
    int WorldToLoad = 0;
    // The world summary has been read (or found missing or damaged).
    bool SummaryDone = false;

    void ChooseCharacter();
    void DeleteCharacter();
    void DeleteCharacterGranted();

    // Reads the world record at `path` over two frames and shows its map and summary; ends with
    // the entry.
    Engine::Routine ReadWorldSummary(std::string path);
};
