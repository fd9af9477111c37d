/*
 * Starts each startup test on a fresh engine with stored preferences wiped and content registered,
 * and moves its clock and frames by hand.
 */
#pragma once

#include "content/Content.h"
#include "core/common/EngineSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"

#include <memory>

namespace StartupTests {

// A clean engine with the game's content and a clock the test drives in real time too.
class StartupFixture : public TestSupport::EngineFixture {
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;

    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::PlayerPrefs::DeleteAll();
        clock = std::make_shared<Engine::ManualClock>();
        Engine::Time::SetClock(clock);
        Global::RegisterEngineSettings();
        Content::RegisterAll();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        Engine::PlayerPrefs::DeleteAll();
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, so the frame that follows already reads the new real time.
            clock->Advance(FrameTime);
            Engine::Runtime::Step(FrameTime);
        }
    }
    // The cast drops the fraction and one frame makes up for it: 0.02 s is 1.2 frames, so 2 run.
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds / FrameTime) + 1); }

    std::shared_ptr<Engine::ManualClock> clock;
    TestSupport::GameMessageCapture reports;
};

} // namespace StartupTests
