#pragma once

#include "content/Content.h"
#include "core/data/AnimalSpawnDatabase.h"
#include "core/data/CarDatabase.h"
#include "core/data/CarSpawnDatabase.h"
#include "core/data/CraftingTableDatabase.h"
#include "core/data/FarmingDatabase.h"
#include "core/data/ItemBuildingDatabase.h"
#include "core/data/ItemClothingDatabase.h"
#include "core/data/ItemDatabase.h"
#include "core/data/ItemSpawnDatabase.h"
#include "core/data/ZombieSpawnDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Random.h"
#include "engine/platform/ScriptedRandom.h"
#include "support/EngineFixture.h"
#include "support/GameMessages.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CatalogueTests {

using Level = Global::Debugging::MessageLevel;

// Answers every int draw with the low end (or a queued value) and records the ranges asked for.
class RecordingRandom final : public Engine::IRandomSource {
public:
    std::uint32_t NextUInt() override { return 0; }
    float NextFloat01() override { return 0.0f; }
    int NextRange(int a, int b) override
    {
        ranges.emplace_back(a, b);
        return a;
    }
    std::vector<std::pair<int, int>> ranges;
};

// A clean engine with a scripted random source and the game's reports captured.
class CatalogueFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        random = std::make_shared<Engine::ScriptedRandomSource>();
        Engine::Random::SetSource(random);
    }
    void TearDown() override
    {
        Engine::Random::SetSource(nullptr);
        EngineFixture::TearDown();
    }

    // The game's content and a database holder with every catalogue loaded from the game's data.
    Engine::GameObject* GameHolder()
    {
        Content::RegisterAll();
        Engine::GameObject* holder = Engine::GameObject::Create("Databases");
        holder->AddComponent<ItemDatabase>();
        holder->AddComponent<ItemBuildingDatabase>();
        holder->AddComponent<ItemSpawnDatabase>();
        holder->AddComponent<ItemClothingDatabase>();
        holder->AddComponent<CarDatabase>();
        holder->AddComponent<CarSpawnDatabase>();
        holder->AddComponent<ZombieSpawnDatabase>();
        holder->AddComponent<CraftingTableDatabase>();
        holder->AddComponent<FarmingDatabase>();
        holder->AddComponent<AnimalSpawnDatabase>();
        return holder;
    }

    bool Reported(Level level, std::string_view title, std::string_view content = {}) const
    {
        for (const auto& m : reports.messages) {
            if (m.level == level && m.title == title && m.content.find(content) != std::string::npos) return true;
        }
        return false;
    }

    // A file in the test's data folder holding `text`.
    std::filesystem::path WriteFile(const std::string& name, std::string_view text)
    {
        // The data folder is the test process's own, so parallel test runs never share a file.
        const auto path = Engine::FileSystem::DataFolder() / ("catalogue-" + name);
        std::ofstream(path, std::ios::binary) << text;
        written.push_back(path);
        return path;
    }

    ~CatalogueFixture() override
    {
        std::error_code ec;
        for (const auto& path : written) std::filesystem::remove(path, ec);
    }

    std::shared_ptr<Engine::ScriptedRandomSource> random;
    TestSupport::GameMessageCapture reports;
    std::vector<std::filesystem::path> written;
};

} // namespace CatalogueTests
