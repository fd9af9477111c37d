// The terrain converter on a 513 x 513 heightfield with the default settings (9 patches, 3
// levels, 1,377,558 triangles) with colours and stitching; loading its file in the game; and
// the item icons of the whole catalogue at 256 pixels through the GL back-end (Mesa's software
// renderer with SDL_VIDEODRIVER=offscreen).
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/FileSystem.h"
#include "tools/IconCommands.h"
#include "world/terrain_tool/MeshTerrainAsset.h"
#include "world/terrain_tool/MeshTerrainAutoEditor.h"
#include "world/terrain_tool/MeshTerrainConfig.h"
#include "world/terrain_tool/MeshTerrainConverter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

namespace {

// Runs the whole conversion and returns the root of the resulting tree. The tree and its converter
// belong to the runtime, so callers free both with Runtime::Shutdown.
Engine::GameObject* Converted513()
{
    Engine::GameObject* holder = Engine::GameObject::Create("Converter");
    // Switched off before the components are added; the conversion is driven by the explicit calls
    // below, in their written order.
    holder->SetActive(false);
    // Stored row by row, so sample (x, z) is at z * 513 + x. The waves keep heights between 5 and
    // 35, inside the 40 given as the terrain's height, and 513 samples across 512 units lie one
    // unit apart.
    std::vector<float> heights(513 * 513);
    for (int z = 0; z < 513; ++z)
        for (int x = 0; x < 513; ++x)
            heights[static_cast<std::size_t>(z * 513 + x)] =
                20.0f + 15.0f * std::sin(static_cast<float>(x) * 0.02f) * std::cos(static_cast<float>(z) * 0.015f);
    holder->AddComponent<Engine::TerrainCollider>()->SetHeights(513, std::move(heights), {512, 40, 512});
    auto* config = holder->AddComponent<MeshTerrainConfig>();
    auto* converter = holder->AddComponent<MeshTerrainConverter>();
    auto* editor = holder->AddComponent<MeshTerrainAutoEditor>();
    config->TerrainMaterial = MeshTerrainAsset::CreateVertexColorMaterial();
    // The resolutions have to be settled before the conversion that uses them. Levels of detail,
    // colours and seams come after it, since they work on the meshes it made.
    config->AutoSetResolutions();
    converter->ConvertTerrainToMesh();
    editor->SetLODs();
    editor->SetVertexColor();
    editor->RecalculateSeamlessTerrains();
    return config->MeshTerrainRoot.Get();
}

void BM_ConvertTerrain513(benchmark::State& state)
{
    for (auto _ : state) {
        Engine::GameObject* root = Converted513();
        benchmark::DoNotOptimize(root);
        // Teardown stays out of the measured time, yet must happen in every iteration, or the
        // terrains would pile up.
        state.PauseTiming();
        Engine::Runtime::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConvertTerrain513)->Unit(benchmark::kMillisecond);

void BM_LoadTerrainFile513(benchmark::State& state)
{
    const auto file = std::filesystem::temp_directory_path() / "quorvale-bench-terrain.qvterrain";
    // The conversion and the write happen once, untimed. The shutdown after them removes the
    // source tree, so loading starts from an empty runtime.
    MeshTerrainAsset::Write(file, *MeshTerrainAsset::FromTree(Converted513()));
    Engine::Runtime::Shutdown();
    // Decimal megabytes: the byte count is divided by 1,000,000.
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    for (auto _ : state) {
        Engine::GameObject* root = MeshTerrainAsset::Load(file, {0, 0, 0});
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        Engine::Runtime::Shutdown();
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadTerrainFile513)->Unit(benchmark::kMillisecond);

void BM_RenderAllIcons256(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "quorvale-bench-icons";
    // Takes both output streams of the icon command, so its messages do not mix with the
    // benchmark's report.
    std::FILE* sink = std::tmpfile();
    for (auto _ : state) {
        if (Tools::RenderIcons({"--out", folder.string(), "--size", std::to_string(state.range(0))}, sink, sink) != 0)
            state.SkipWithError("the icons could not be rendered");
    }
    std::fclose(sink);
    std::filesystem::remove_all(folder);
}
// The argument is the icon size, so the whole catalogue is rendered once at 256 and once at 1920.
// A single iteration is forced because one pass is already long.
BENCHMARK(BM_RenderAllIcons256)->Arg(256)->Arg(1920)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
