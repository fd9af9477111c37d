#pragma once

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TerrainCollider.h"
#include "support/EngineFixture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TerrainTestSupport {

// An engine per test with the game's reports captured.
class TerrainToolTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Global::Debugging::SetSink([this](const Global::Debugging::Message& m) { reports.push_back(m); });
    }
    void TearDown() override
    {
        Global::Debugging::SetSink(nullptr);
        EngineFixture::TearDown();
    }
    bool Reported(std::string_view text) const
    {
        for (const auto& m : reports)
            if (m.title.find(text) != std::string::npos || m.content.find(text) != std::string::npos) return true;
        return false;
    }
    int CountReported(std::string_view text) const
    {
        int n = 0;
        for (const auto& m : reports)
            if (m.title.find(text) != std::string::npos || m.content.find(text) != std::string::npos) ++n;
        return n;
    }

    // A heightfield of resolution x resolution samples over size metres, inactive so it stays out
    // of the physics world.
    Engine::TerrainCollider* Heightfield(Engine::GameObject* owner, int resolution, float size,
                                         const std::function<float(int x, int z)>& height)
    {
        std::vector<float> heights(static_cast<std::size_t>(resolution * resolution));
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x) heights[static_cast<std::size_t>(z * resolution + x)] = height(x, z);
        owner->SetActive(false);
        auto* collider = owner->AddComponent<Engine::TerrainCollider>();
        collider->SetHeights(resolution, std::move(heights), {size, 10.0f, size});
        return collider;
    }

    std::vector<Global::Debugging::Message> reports;
};

// A grey PNG with the given bit depth (8 or 16), rows top first, in stored deflate blocks.
std::vector<std::uint8_t> GreyPng(int width, int height, int bitDepth, const std::vector<std::uint16_t>& samples);

} // namespace TerrainTestSupport
