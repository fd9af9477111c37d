#pragma once

#include <filesystem>

namespace TestSupport {

// This test process's own data folder; every engine fixture starts from it.
const std::filesystem::path& ProcessDataFolder();

} // namespace TestSupport
