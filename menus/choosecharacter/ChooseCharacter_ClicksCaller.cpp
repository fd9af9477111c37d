/*
 * Connects one list entry, or the confirm button of the delete question, to the
 * ChooseCharacterManager. The clicks pass on the entry's name, index and map, and ReadWorldSummary
 * fills in the map and text from the saved world. Without a manager the clicks do nothing.
 */
#include "menus/choosecharacter/ChooseCharacter_ClicksCaller.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/choosecharacter/ChooseCharacterManager.h"
#include "menus/world/MapList.h"
#include "save/WorldDataWrapper.h"

#include <nlohmann/json.hpp>

void ChooseCharacter_ClicksCaller::ChooseCharacter()
{
    if (ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get()) {
        // Goes before ChooseWorld, which starts the scene load and needs the name and index
        // already stored.
        chooser->ChooseCharacter(CharacterName, Index, "", nullptr, nullptr, nullptr);
        chooser->ChooseWorld(WorldToLoad);
    }
}

void ChooseCharacter_ClicksCaller::DeleteCharacter()
{
    if (ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get()) chooser->DeleteCharacter(CharacterName, Index);
}

void ChooseCharacter_ClicksCaller::DeleteCharacterGranted()
{
    if (ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get()) chooser->DeleteCharacterApproved();
}

// The path is taken by value because the routine resumes after the caller's string is gone.
Engine::Routine ChooseCharacter_ClicksCaller::ReadWorldSummary(std::string path)
{
    auto text = Engine::FileSystem::ReadAllText(path, 1 << 20, nullptr);
    co_await Engine::NextFrame();
    // Set ahead of the exits below, so a missing or damaged record also counts as finished.
    SummaryDone = true;
    if (!text) co_return;
    nlohmann::json parsed;
    WorldDataWrapper record;
    // A damaged record leaves the entry enterable on map 0, without a summary.
    if (!Engine::Json::Parse(*text, parsed, nullptr) || !record.FromJson(parsed)) co_return;
    // Kept even when no picture can be shown, because ChooseCharacter enters the world with this
    // map.
    WorldToLoad = MapList::ReadWorldPlace(record.WorldPlace);
    const ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get();
    // A map beyond the end of the list leaves the image's colour alone: with 3 colours, map 2 is
    // tinted and map 3 is not.
    if (Engine::Image* image = WorldToLoadImage.Get(); image != nullptr && chooser != nullptr &&
                                                      WorldToLoad < static_cast<int>(chooser->worldsImage.size()))
        image->color = chooser->worldsImage[static_cast<std::size_t>(WorldToLoad)];
    if (Engine::Text* t = WorldDataText.Get()) t->text = ChooseCharacterManager::WorldSummary(record);
}
