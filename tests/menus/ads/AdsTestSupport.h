/*
 * The shared fixture for the ads tests gives each test an emptied data folder, fresh preferences,
 * a clock moved by hand and a scripted back-end that records requests. Debug messages are
 * collected in a list that the tests search. The service is not made by the setup: a test calls
 * one of the two makers, or neither to see how things behave without it. After that, time moves
 * only through Step.
 */
#pragma once

#include "content/AdsContent.h"
#include "core/common/Debugging.h"
#include "engine/ads/Ads.h"
#include "engine/ads/ScriptedAdsBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "menus/ads/AdManager.h"
#include "support/EngineFixture.h"
#include "support/TestEnvironment.h"
#include "ui/tooltips/ToolTipManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace AdsTests {

// The ads service over the scripted back-end, with the game's own ad units and consent popup, in
// a preference store of its own.
class AdsFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        folder = TestSupport::ProcessDataFolder() / "ads";
        std::error_code ec;
        // The error code is ignored, so a failed removal does not throw, whereas the creation
        // below does. The folder is emptied and set before the preferences are loaded, so nothing
        // from an earlier test is read.
        std::filesystem::remove_all(folder, ec);
        std::filesystem::create_directories(folder);
        Engine::FileSystem::SetDataFolder(folder);
        Engine::PlayerPrefs::ResetForTesting();
        Engine::PlayerPrefs::Load();
        clock = std::make_shared<Engine::ManualClock>();
        Engine::Time::SetClock(clock);
        Engine::MobileAds::ResetForTesting();
        backend = std::make_shared<Engine::ScriptedAdsBackend>();
        Engine::MobileAds::SetBackend(backend);
        const Content::AdsConfig& config = Content::GameAdsConfig();
        // The scripted back-end is told which reward each unit pays, using the same config the
        // game uses.
        backend->SetRewardType(config.supportGiftId, config.supportGiftType);
        backend->SetRewardType(config.militaryId, config.militaryType);
        Global::Debugging::SetSink([this](const Global::Debugging::Message& m) { printed.push_back(m); });
        Content::RegisterAdsContent();
        // TipTitle and TipBody read from this manager's instance, so it has to exist in every
        // test.
        Engine::GameObject::Create("ToolTips")->AddComponent<ToolTipManager>();
    }
    void TearDown() override
    {
        // Removed first, because the sink captures this fixture and the engine teardown may still
        // print.
        Global::Debugging::SetSink(nullptr);
        EngineFixture::TearDown();
        Engine::MobileAds::ResetForTesting();
        Engine::FileSystem::SetDataFolder(TestSupport::ProcessDataFolder());
        Engine::PlayerPrefs::ResetForTesting();
    }

    // The service as the game's persistent services carry it.
    AdManager* MakeService()
    {
        Engine::GameObject* go = Engine::GameObject::Create("GameManager");
        auto* ads = go->AddComponent<AdManager>();
        Content::ConfigureAdManager(ads);
        return ads;
    }
    AdManager* MakeServiceWithConsent(bool accept)
    {
        // The answer is stored before SetupAdsBegin so that the service finds it and need not ask.
        // The frames after it let the first loads finish, so a test can show ads straight away.
        Engine::PlayerPrefs::SetInt("AcceptDataCollection_GDPR", accept ? 1 : 0);
        AdManager* ads = MakeService();
        ads->SetupAdsBegin();
        Step(6);
        return ads;
    }
    void Step(int frames, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i) {
            // The clock and the runtime move by the same dt, so time read from either agrees.
            // Eight default frames are about 0.13 s.
            clock->Advance(dt);
            Engine::Runtime::Step(dt);
        }
    }
    // Matches the whole content or the whole title, while PrintedCount looks at the content only.
    bool Printed(const std::string& text) const
    {
        for (const auto& m : printed) {
            if (m.content == text || m.title == text) return true;
        }
        return false;
    }
    int PrintedCount(const std::string& text) const
    {
        int n = 0;
        for (const auto& m : printed) n += m.content == text ? 1 : 0;
        return n;
    }
    const std::string& TipTitle() const { return ToolTipManager::Instance->LastTitle(); }
    const std::string& TipBody() const { return ToolTipManager::Instance->LastDescription(); }

    std::filesystem::path folder;
    std::shared_ptr<Engine::ManualClock> clock;
    std::shared_ptr<Engine::ScriptedAdsBackend> backend;
    std::vector<Global::Debugging::Message> printed;
};

} // namespace AdsTests
