#pragma once

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TestSupport {

// A clean engine per test, with the engine log captured.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::Runtime::Shutdown();
        Engine::Physics::Reset();
        // A test that moved the data folder or left a write fault must not leak into the next.
        Engine::FileSystem::SetDataFolder(ProcessDataFolder());
        Engine::FileSystem::SetWriteFaultForTesting(nullptr);
        // Each test registers the templates and assets it needs.
        Engine::Resources::Clear();
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view text) {
            logLines.emplace_back(std::string(level == Engine::LogLevel::Error ? "error: " : "") + std::string(text));
        });
    }
    void TearDown() override
    {
        Engine::Runtime::Shutdown();
        Engine::Physics::Reset();
        Engine::Log::SetSink(nullptr);
    }

    void Frames(int count, float dt = 0.02f)
    {
        for (int i = 0; i < count; ++i) Engine::Runtime::Step(dt);
    }

    bool LogContains(std::string_view text) const
    {
        for (const auto& l : logLines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> logLines;
};

} // namespace TestSupport
