/*
 * Gives the test process a private data folder under the system's temporary directory, named after
 * the process id so that parallel processes stay apart. SetUp points the engine's file system
 * there before the first test, and TearDown deletes it after the last.
 */
#include "support/TestEnvironment.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path g_ProcessDataFolder;

// Every test process gets its own data folder, so no test reads or writes a player's real
// saves or preferences.
class DataFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() / ("quorvale-tests-" + std::to_string(::getpid()));
        std::error_code ec;
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(m_Folder, ec);
        std::filesystem::create_directories(m_Folder, ec);
        g_ProcessDataFolder = m_Folder;
        Engine::FileSystem::SetDataFolder(m_Folder);
        Engine::PlayerPrefs::ResetForTesting();
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }

private:
    std::filesystem::path m_Folder;
};

// Registered during static initialisation, before main runs the tests; GoogleTest owns the object
// and deletes it.
const auto* const g_Environment = ::testing::AddGlobalTestEnvironment(new DataFolderEnvironment);

} // namespace

const std::filesystem::path& TestSupport::ProcessDataFolder() { return g_ProcessDataFolder; }
