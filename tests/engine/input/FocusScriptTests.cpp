/*
 * Covers scripted focus changes, the record kept by the silent audio back end, and UI selection.
 * Focus and keys come from a text script that plays as frames are stepped, with a small behaviour
 * noting what it is told. The audio test drives a back end object directly, and the selection
 * tests differ in whether an EventSystem exists.
 */
#include "support/EngineFixture.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FocusRecorder : public Engine::MonoBehaviour {
    QV_COMPONENT(FocusRecorder)
public:
    std::vector<std::string> seen;
    // Reads the key inside the callback, so the entry shows whether W was still held at the moment
    // the behaviour was told.
    void OnApplicationFocus(bool hasFocus) override
    {
        seen.push_back(std::string(hasFocus ? "gained" : "lost") + (Engine::Input::GetKey(Engine::KeyCode::W) ? " W held" : ""));
    }
};

class EngineAdditionsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        // The engine is set up before input is touched, and TearDown goes the opposite way.
        EngineFixture::SetUp();
        Engine::Input::Reset();
        Engine::Input::Install();
    }
    void TearDown() override
    {
        Engine::Input::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(EngineAdditionsTest, ScriptedFocusLinesReachEveryBehaviourAndReleaseHeldKeys)
{
    auto* recorder = Engine::GameObject::Create("Listener")->AddComponent<FocusRecorder>();
    // Four lines go in and three count, because "away" is not a focus state. The bad line does not
    // stop the others.
    ASSERT_EQ(Engine::ScriptedInput::LoadText("0 key down W\n0.1 focus lost\n0.2 focus gained\n0.3 focus away\n"), 3u);
    EXPECT_TRUE(LogContains("line 4: expected: focus lost|gained"));
    // Twenty steps of 0.02 s run past the last good line at 0.2 s.
    Frames(20, 0.02f);
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"lost", "gained"})) << "W is released when focus goes";
    // Regaining focus does not bring the key back, though the script never released it.
    EXPECT_FALSE(Engine::Input::GetKey(Engine::KeyCode::W));
    EXPECT_TRUE(Engine::Application::isFocused());
}

TEST_F(EngineAdditionsTest, SilentBackEndRecordsTheClipsItStartedAndKeepsOnlyTheNewest)
{
    Engine::NullAudioBackend null;
    auto info = Engine::AudioClip::Create("Info", 10, 1, 1000);
    auto error = Engine::AudioClip::Create("Error", 10, 1, 1000);
    null.Start(null.CreateVoice(), info, 0.0f);
    null.Start(null.CreateVoice(), error, 0.0f);
    EXPECT_EQ(null.StartedClipNames(), (std::vector<std::string>{"Info", "Error"}));
    // With the two starts above, this makes kMaxStartedClips + 7. The counter keeps them all,
    // while the list stops at its limit.
    for (std::size_t i = 0; i < Engine::NullAudioBackend::kMaxStartedClips + 5; ++i) null.Start(1, info, 0.0f);
    EXPECT_EQ(null.startedClips.size(), Engine::NullAudioBackend::kMaxStartedClips);
    EXPECT_EQ(null.startCount, static_cast<int>(Engine::NullAudioBackend::kMaxStartedClips + 7));
}

TEST_F(EngineAdditionsTest, SelectGivesTheFocusAndTheSelectedTintMovesWithIt)
{
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto* a = Engine::GameObject::Create("A")->AddComponent<Engine::Button>();
    auto* b = Engine::GameObject::Create("B")->AddComponent<Engine::Button>();
    a->Select();
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(a->currentState(), Engine::Selectable::State::Selected);
    // No explicit deselect of a is needed: selecting b takes the focus away and returns a to
    // Normal.
    b->Select();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(a->currentState(), Engine::Selectable::State::Normal);
    EXPECT_EQ(Engine::EventSystem::current()->currentSelectedGameObject(), b->gameObject());
}

TEST_F(EngineAdditionsTest, SelectWithoutAnEventSystemDoesNothing)
{
    // No EventSystem is created here, so there is nothing to hold the selection and the button
    // stays unselected.
    auto* a = Engine::GameObject::Create("A")->AddComponent<Engine::Button>();
    a->Select();
    EXPECT_FALSE(a->IsSelected());
}

} // namespace
