// The CPU side of one game frame with the whole head-up display on screen: every indicator,
// a tooltip, a filling bar, a message box and a kicking crosshair, through Runtime::Step with
// the null render back-end building the UI draw list at 1280x720. Goal: 1 ms or less.
#include "InventoryBenchScene.h"
#include "content/HudContent.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/crosshair/CrosshairController.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/UIExtrasController.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Engine;

void BuildHud()
{
    Runtime::Shutdown();
    RenderSystem::SetBackend(nullptr);
    Screen::Reset(1280, 720);
    RenderSystem::Install();
    UISystem::Install();
    AudioSystem::UseBackend(std::make_unique<NullAudioBackend>());
    Content::RegisterHudContent();
    Instantiate(Resources::Load<GameObject>(Content::HudPaths::GameCanvas));
    Runtime::Step(1.0f / 60.0f);

    CanvasUIManager* hub = CanvasUIManager::Instance.Get();
    hub->ShowAmmoIndicator();
    hub->UpdateAmmoIndicator("7", "30");
    hub->ToggleReloadButton(true);
    hub->ToggleAimButton(true);
    hub->ShowCarStats();
    hub->UpdateCarHealth(50, 200);
    hub->UpdateCarFuel(30, 60);
    hub->UpdateTargetHealthStats(true, 40.0f, 100.0f);
    hub->ToggleRadioPlayer(true);
    hub->ToggleCenterScreenPointer(true);
    hub->PlayerStatsNotify();
    hub->PickUpButton->SetActive(true);
    ToolTipManager::Instance->ShowToolTip("Item acquired", "Wood +1", 1e9f, UiClickSoundEffectManager::UiClickType::Info);
    ToolTipManager::Instance->ShowToolTip_Interact("Press E to open");
    UIExtrasController::Instance()->DisplayProgressBar(1e9f);
    UIExtrasController::Instance()->DisplayUIToast("Scrap item?", "Wood", UIToastType::ToastType::YesNo, [] {}, [] {});
    Runtime::Step(1.0f / 60.0f);
}

void BM_HudFrame(benchmark::State& state)
{
    BuildHud();
    CrosshairController* crosshair = CrosshairController::Instance.Get();
    int frame = 0;
    for (auto _ : state) {
        // A shot every fifth of a second keeps the crosshair kicking and shrinking.
        if (++frame % 12 == 0) crosshair->ChangeScaleOneShot(2.0f);
        Runtime::Step(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(Runtime::ObjectCount());
    Runtime::Shutdown();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// The container screen (40-slot player and crate grids) over the hotkey bar, an icon being
// dragged. Goal: 1 ms or less.
void BuildInventoryScreens()
{
    Runtime::Shutdown();
    RenderSystem::SetBackend(nullptr);
    Screen::Reset(1280, 720);
    RenderSystem::Install();
    UISystem::Install();
    AudioSystem::UseBackend(std::make_unique<NullAudioBackend>());
    Content::RegisterHudContent();
    Instantiate(Resources::Load<GameObject>(Content::HudPaths::GameCanvas));
    Runtime::Step(1.0f / 60.0f);
    InventoryBench::Build();
}

void BM_InventoryDragFrame(benchmark::State& state)
{
    BuildInventoryScreens();
    float t = 0.0f;
    for (auto _ : state) {
        InventoryBench::Drag(t += 0.05f);
        Runtime::Step(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(Runtime::ObjectCount());
    Runtime::Shutdown();
}
BENCHMARK(BM_InventoryDragFrame)->Unit(benchmark::kMicrosecond);

// The frame of a drop: an item moves between the grids and both are rebuilt.
void BM_InventoryDropFrame(benchmark::State& state)
{
    BuildInventoryScreens();
    for (auto _ : state) {
        InventoryBench::Drop();
        Runtime::Step(1.0f / 60.0f);
    }
    Runtime::Shutdown();
}
BENCHMARK(BM_InventoryDropFrame)->Unit(benchmark::kMicrosecond);

} // namespace
