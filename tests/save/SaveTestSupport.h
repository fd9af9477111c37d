/*
 * Gives save tests a fixture whose data goes to a temporary folder, with helpers to read files
 * back and search reported errors. SetUp starts the base fixture and then points the file system
 * at the folder; TearDown removes the test hooks before the base fixture ends.
 */
#pragma once

#include "support/GameMessages.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/PlatformTestSupport.h"
#include "save/FileManager.h"
#include "save/SaveSessionClock.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace SaveTesting {

// A clean engine with the data folder in a fresh temporary folder.
class SaveFolderTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::FileSystem::SetDataFolder(m_data.Path());
    }
    void TearDown() override
    {
        // Tests install lambdas that refer to their own locals, which are gone once the test body
        // returns, so both hooks are cleared first.
        Engine::FileSystem::SetWriteFaultForTesting(nullptr);
        SaveSessionClock::SetSourceForTesting(nullptr);
        EngineFixture::TearDown();
    }

    const std::filesystem::path& DataFolder() const { return m_data.Path(); }
    static std::filesystem::path Save(const std::string& relative) { return FileManager::SaveFolder() / relative; }

    static std::string Read(const std::filesystem::path& path)
    {
        // The marker keeps a missing file apart from an empty one, which gives an empty string.
        return Engine::FileSystem::ReadAllText(path).value_or("<missing>");
    }

    // Every regular file under the data folder.
    std::vector<std::filesystem::path> AllFiles() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        return files;
    }

    // Reported through the game's log or, for the file layer underneath, the engine's.
    bool ErrorLogged(std::string_view text) const
    {
        for (const auto& m : gameMessages.messages)
            if (m.level == Global::Debugging::MessageLevel::Error
                && (m.title.find(text) != std::string::npos || m.content.find(text) != std::string::npos))
                return true;
        // The engine's lines are plain text, so the level is told by the "error: " prefix.
        for (const auto& line : logLines)
            if (line.starts_with("error: ") && line.find(text) != std::string::npos)
                return true;
        return false;
    }

    TestSupport::GameMessageCapture gameMessages;

private:
    // GoogleTest creates a new fixture object for each test, so each gets a folder of its own.
    Engine::Testing::TempFolder m_data;
};

} // namespace SaveTesting
