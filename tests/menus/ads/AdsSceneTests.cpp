/*
 * This plays the game from its start scene through the real frame loop, with the placeholder
 * back-end showing the ads. One long test answers the consent popup by a scripted click, unlocks
 * an occupation by watching a rewarded ad, saves a character and a world, and checks the ads shown
 * on leaving the menu. It then ends the run and starts another in the same process to prove that
 * the consent answer was kept. The steps depend on each other and on the simulated time spent so
 * far, so changing one duration can shift the later ones.
 */
#include "content/Content.h"
#include "content/GameContent.h"
#include "core/common/Debugging.h"
#include "core/common/EngineSettings.h"
#include "engine/ads/Ads.h"
#include "engine/ads/PlaceholderAdsBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UISystem.h"
#include "menus/ads/AdGDPRConsent.h"
#include "menus/ads/AdManager.h"
#include "menus/character/CharacterCreationManager.h"
#include "menus/mainmenu/MainMenuManager.h"
#include "menus/world/WorldCreationManager.h"
#include "support/GameSceneFixture.h"
#include "support/TestEnvironment.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/UIExtrasController.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// The game from its splash, through the real frame loop with scripted pointer input, on a data
// folder of its own, served by the placeholder ads.
class AdsSceneTest : public TestSupport::GameSceneFixture {
protected:
    AdsSceneTest() : GameSceneFixture("ads-scene") {}

    void StartRun() override
    {
        MobileAds::ResetForTesting();
        GameSceneFixture::StartRun();
        // Cleared on every start, so lines from the first run cannot satisfy a check made in the
        // second.
        printed.clear();
        Global::Debugging::SetSink([this](const Global::Debugging::Message& m) { printed.push_back(m.content); });
    }
    // Quit is sent and the preferences are saved before the base class ends the run, since the
    // next start relies on the stored consent answer. The sink captures this fixture, so it has to
    // be removed before the fixture goes away.
    void EndRun() override
    {
        Runtime::SendApplicationQuit();
        PlayerPrefs::Save();
        GameSceneFixture::EndRun();
        Global::Debugging::SetSink(nullptr);
        MobileAds::ResetForTesting();
    }
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest whole frame. With frames of 1/60 s, 0.1 s gives 6
        // frames even if the division lands slightly below 6.
        const int frames = static_cast<int>(seconds / FrameTime + 0.5f);
        for (int i = 0; i < frames; ++i) {
            clock->Advance(FrameTime);
            Runtime::Step(FrameTime);
        }
    }
    // Compares whole messages, not parts of them.
    bool Printed(const std::string& line) const
    {
        for (const auto& p : printed)
            if (p == line) return true;
        return false;
    }
    // Gives null when another kind of back-end is installed, so callers assert on it before use.
    static PlaceholderAdsBackend* Placeholder() { return dynamic_cast<PlaceholderAdsBackend*>(&MobileAds::Backend()); }

    std::vector<std::string> printed;
};

TEST_F(AdsSceneTest, FirstStartAsksConsentTheCreatorUnlocksByAdAndLeavingShowsAds)
{
    // The popup's Accept button, in the 1280 x 720 screen (origin bottom-left).
    ScriptedInput::LoadText("8.0 mouse move 490 240\n8.05 mouse down 0\n8.10 mouse up 0\n", "consent");
    Content::LoadStartScene(0);
    Run(7.5f);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    AdManager* ads = AdManager::Instance.Get();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(ads->ConsentPopup(), nullptr) << "the popup is over the main menu";
    EXPECT_TRUE(ads->ConsentPopup()->gameObject()->activeInHierarchy());
    EXPECT_EQ(ads->interstitialAd, nullptr) << "nothing is requested before the answer";
    EXPECT_TRUE(ads->rewardedAds.empty());

    Run(1.0f);
    // The default of -1 keeps a missing answer apart from a stored refusal.
    EXPECT_EQ(PlayerPrefs::GetInt("AcceptDataCollection_GDPR", -1), 1);
    EXPECT_EQ(ads->ConsentPopup(), nullptr);
    EXPECT_TRUE(Printed("Interstitial ad loaded."));
    EXPECT_TRUE(Printed("Reward ad loaded."));

    MainMenuManager::Instance->OpenChooseCharacterScreen();
    Run(0.2f);
    CharacterCreationManager* creator = CharacterCreationManager::Instance.Get();
    ASSERT_NE(creator, nullptr);
    creator->CreateNewCharacter();
    Run(0.2f);
    // Index 4 is the Military occupation, as the preference checked after saving shows.
    creator->SetNewCharacterOccupation(4);
    ASSERT_TRUE(creator->_isOccupationLocked) << "Military is locked";
    creator->UnlockSelectedOccupation();
    ASSERT_NE(UIExtrasController::Instance(), nullptr);
    UIToast* question = UIExtrasController::Instance()->CurrentToast();
    ASSERT_NE(question, nullptr) << "the unlock asks first";
    question->YesBtn->onClick();   // watch the ad
    Run(0.1f);
    PlaceholderAdsBackend* placeholder = Placeholder();
    ASSERT_NE(placeholder, nullptr);
    ASSERT_NE(placeholder->OpenPanel(), nullptr) << "the rewarded countdown";
    EXPECT_EQ(placeholder->OpenPanel()->name, "AdRewardedPanel");
    // Together with the 0.1 s above this is 2.1 s after the answer, and the occupation must still
    // be locked. The next run reaches 3.6 s, by which time the panel must have closed and the
    // reward been given.
    Run(2.0f);
    EXPECT_TRUE(creator->_isOccupationLocked) << "still counting down";
    Run(1.5f);
    EXPECT_EQ(placeholder->OpenPanel(), nullptr);
    EXPECT_EQ(ToolTipManager::Instance->LastTitle(), "Unlocked!");
    EXPECT_FALSE(creator->_isOccupationLocked);

    creator->SetNewCharacterName("Ana");
    ASSERT_TRUE(creator->SaveNewCharacter());
    EXPECT_EQ(PlayerPrefs::GetString("CharOccupationToLoad"), "Military");
    WorldCreationManager* world = WorldCreationManager::Instance.Get();
    ASSERT_NE(world, nullptr);
    world->SetWorld(0);
    ASSERT_TRUE(world->SaveNewWorld());
    Run(0.1f);
    // The character's name is also the name of its save folder.
    auto player = FileSystem::ReadAllText(dataFolder / "SaveData" / "plyr" / "Ana" / "plyrnf.json");
    ASSERT_TRUE(player);
    const auto p = nlohmann::json::parse(*player);
    EXPECT_EQ(p["Occupation"], "Military");
    EXPECT_GE(p["Clothing_Shirt"].get<int>(), 0) << "the military shirt";

    // Leaving the menu: the interstitial over the loading screen and its banner.
    ASSERT_NE(placeholder->OpenPanel(), nullptr);
    EXPECT_EQ(placeholder->OpenPanel()->name, "AdInterstitialPanel");
    EXPECT_NE(placeholder->BannerStrip(), nullptr);
    EXPECT_TRUE(Printed("Requesting Banner ad."));
    EXPECT_TRUE(Printed("Banner ad loaded."));
    Run(4.0f);
    EXPECT_EQ(placeholder->OpenPanel(), nullptr) << "the interstitial closes by itself";

    // A second start asks nothing.
    EndRun();
    // A restart within one test: the ads are reset and the messages cleared, while the saved
    // preferences carry over.
    StartRun();
    Content::LoadStartScene(0);
    Run(8.0f);
    ASSERT_NE(AdManager::Instance.Get(), nullptr);
    EXPECT_EQ(AdManager::Instance->ConsentPopup(), nullptr);
    // A missing popup alone could mean that it had not come up yet; this confirms that the stored
    // answer was read.
    EXPECT_TRUE(AdManager::Instance->IsDataCollectionAccepted());
    EXPECT_TRUE(Printed("Interstitial ad loaded."));
}

} // namespace
