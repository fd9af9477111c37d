// The character list of the main menu over 200 saved characters, each with its world record:
// LoadCharacters (listing, records, entries) and the frame that fills in the world summaries.
// Goal: 100 ms or less.
#include "content/MenuContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "menus/choosecharacter/ChooseCharacterManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using namespace Engine;

// Builds the save folder and the menu scene once, outside the timing, then reloads the same list
// in every iteration. The character count comes from the benchmark argument.
void BM_LoadCharacters(benchmark::State& state)
{
    const int characters = static_cast<int>(state.range(0));
    // The process ID keeps two simultaneous runs out of each other's saves; the removal that
    // follows clears anything left under the same name.
    const auto folder = std::filesystem::temp_directory_path() / ("quorvale-bench-menus-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    FileSystem::SetDataFolder(folder);
    PlayerPrefs::ResetForTesting();
    for (int i = 0; i < characters; ++i) {
        const std::string name = "Survivor " + std::to_string(i);
        const auto save = folder / "SaveData";
        FileSystem::WriteAllTextAtomic(save / "plyr" / name / "plyrnf.json",
                                       "{\"Name\":\"" + name + "\",\"Occupation\":\"Farmer\",\"CharacterIndex\":" +
                                           std::to_string(i) + "}");
        // World and character share one folder name, so every character finds its record. For i =
        // 7 the place is the string "1" (7 % 3) and TotalDays is the number 7.
        FileSystem::WriteAllTextAtomic(save / "wrld" / name / "wrldnf.json",
                                       "{\"WorldName\":\"" + name + "\",\"WorldPlace\":\"" + std::to_string(i % 3) +
                                           "\",\"Difficulty\":1,\"TotalDays\":" + std::to_string(i) +
                                           ",\"CurrentTime\":45}");
    }

    Runtime::Shutdown();
    RenderSystem::SetBackend(nullptr);
    Screen::Reset(1280, 720);
    RenderSystem::Install();
    UISystem::Install();
    Content::RegisterMenuContent();
    GameObject* screen = GameObject::Create("ChooseCharacterScreen");
    auto* holder = GameObject::Create("Slots")->AddComponent<RectTransform>();
    holder->SetParent(screen->transform(), false);
    auto* chooser = screen->AddComponent<ChooseCharacterManager>();
    chooser->chooseCharacterSlotPrefab = Resources::Load<GameObject>(Content::CharacterSlotTemplatePath);
    chooser->SlotsHolder = holder;
    // One frame runs before the timing starts, so the scene's first step is not counted.
    Runtime::Step(1.0f / 60.0f);

    for (auto _ : state) {
        chooser->LoadCharacters();
        Runtime::Step(1.0f / 60.0f);
        // A reload has to replace the old entries, not add to them: a second pass that appended
        // would leave 400 children instead of 200. SkipWithError does not leave the loop by
        // itself, hence the break.
        if (holder->childCount() != static_cast<std::size_t>(characters)) {
            state.SkipWithError("the list does not hold every character");
            break;
        }
    }
    state.counters["characters"] = characters;
    Runtime::Shutdown();
    PlayerPrefs::ResetForTesting();
    std::filesystem::remove_all(folder);
}
// The argument arrives as state.range(0).
BENCHMARK(BM_LoadCharacters)->ArgName("characters")->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
