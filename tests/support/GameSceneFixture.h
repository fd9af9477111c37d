#pragma once

#include "content/Content.h"
#include "core/common/EngineSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"
#include "ui/canvas/CanvasUIManager.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace TestSupport {

// The game's own content with real input and UI at 1280x720 over a hand-stepped clock, in a
// fresh data folder of the test's own, for tests that play the game scene frame by frame.
class GameSceneFixture : public EngineFixture {
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;

    GameSceneFixture(std::string folderName, std::uint32_t seed = 1) : m_FolderName(std::move(folderName)), m_Seed(seed) {}

    void SetUp() override
    {
        EngineFixture::SetUp();
        dataFolder = ProcessDataFolder() / m_FolderName;
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
        std::filesystem::create_directories(dataFolder);
        StartRun();
    }
    void TearDown() override
    {
        EndRun();
        EngineFixture::TearDown();
        Engine::FileSystem::SetDataFolder(ProcessDataFolder());
        Engine::PlayerPrefs::ResetForTesting();
    }

    // One run of the game on the test's data folder; tests of a second start end one run and
    // start another on the same folder.
    virtual void StartRun()
    {
        Engine::FileSystem::SetDataFolder(dataFolder);
        Engine::PlayerPrefs::ResetForTesting();
        Engine::PlayerPrefs::Load();
        Engine::Random::InitState(m_Seed);
        clock = std::make_shared<Engine::ManualClock>();
        Engine::Time::SetClock(clock);
        Global::RegisterEngineSettings();
        Engine::Screen::Reset(1280, 720);
        Engine::Input::Reset();
        Engine::Input::SetScreenSize(1280, 720);
        Engine::EventSystem::SetPointerSource(std::make_shared<Engine::InputPointerSource>());
        Engine::Input::Install();
        Engine::UISystem::Install();
        CanvasUIManager::ControlsPcMode = false;
        Content::RegisterAll();
    }
    virtual void EndRun()
    {
        Engine::ScriptedInput::Stop();
        Engine::Runtime::Shutdown();
        Engine::EventSystem::SetPointerSource(nullptr);
        Engine::Input::Reset();
        CanvasUIManager::ControlsPcMode = false;
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(FrameTime);
            Engine::Runtime::Step(FrameTime);
        }
    }

    std::filesystem::path dataFolder;
    std::shared_ptr<Engine::ManualClock> clock;

private:
    std::string m_FolderName;
    std::uint32_t m_Seed;
};

} // namespace TestSupport
