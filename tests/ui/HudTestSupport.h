/*
 * Gives interface tests a common starting state: fresh input, a sound back-end that records clips
 * without playing them, and the registered templates. Tests create objects with Make, feed input
 * with Script and read back started clips and captured messages. The control mode, save handler
 * and cursor lock outlive a single test, so set-up puts them in a known state. Derived fixtures
 * must call this SetUp before they use any template.
 */
#pragma once

#include "content/HudContent.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"
#include "ui/canvas/CanvasUIManager.h"
#include "ui/canvas/SaveHubLink.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace HudTests {

// A clean engine with the silent sound back-end and the game's interface templates.
class HudFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::Input::Reset();
        Engine::Input::Install();
        auto backend = std::make_unique<Engine::NullAudioBackend>();
        // Ownership moves to the audio system on the next line, so the raw pointer is taken first.
        // It is usable only as long as that back-end stays installed.
        audio = backend.get();
        Engine::AudioSystem::UseBackend(std::move(backend));
        Engine::AudioSystem::Install();
        CanvasUIManager::ControlsPcMode = false;
        SaveHubLink::Handler = nullptr;
        Engine::Cursor::SetLockState(Engine::CursorLockMode::None);
        Content::RegisterHudContent();
    }
    void TearDown() override
    {
        // Cleared first because a handler may hold a pointer to the fixture being torn down.
        SaveHubLink::Handler = nullptr;
        CanvasUIManager::ControlsPcMode = false;
        Engine::Input::Reset();
        EngineFixture::TearDown();
    }

    // The clips started since the last call, by name.
    std::vector<std::string> Played()
    {
        std::vector<std::string> names = audio->StartedClipNames();
        // Emptying the list makes each call report only clips started after the previous one.
        audio->startedClips.clear();
        return names;
    }

    static Engine::GameObject* Make(std::string_view path)
    {
        // A path that loads nothing gives null, which the caller has to check.
        const Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>(path);
        return prefab != nullptr ? Engine::Instantiate(prefab) : nullptr;
    }

    // Runs the script from the next frame on, at 50 frames a second.
    void Script(std::string_view text) { Engine::ScriptedInput::LoadText(text, "test"); }

    Engine::NullAudioBackend* audio = nullptr;
    TestSupport::GameMessageCapture messages;
};

} // namespace HudTests
