/*
 * This draws the consent popup and the rewarded panel with the real renderer in a hidden window
 * and checks that something visible reached the middle of the screen. Setup opens the window
 * before installing the renderer and the UI, then puts in a placeholder back-end that the test can
 * question. Each picture is read back, written as a PNG and reduced to a count of lit pixels, so
 * the test notices a blank screen but not a wrong layout.
 */
#include "content/AdsContent.h"
#include "engine/ads/Ads.h"
#include "engine/ads/PlaceholderAdsBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// The consent popup and the placeholder's rewarded panel, drawn by the real renderer.
class AdsScreenshotTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // Skipping leaves SetUp at once, but gtest still runs TearDown, which can therefore meet a
        // window that was never opened.
        if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Static, so the GL library is loaded once per process and later tests reuse the result.
        static const bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
        ASSERT_TRUE(loaded) << SDL_GetError();
        Window::Settings s;
        s.width = 640;
        s.height = 360;
        s.hidden = true;
        std::string error;
        ASSERT_TRUE(window.Open(s, error)) << error;
        RenderSystem::Install();
        UISystem::Install();
        MobileAds::ResetForTesting();
        placeholder = std::make_shared<PlaceholderAdsBackend>();
        MobileAds::SetBackend(placeholder);
        Content::RegisterAdsContent();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        MobileAds::ResetForTesting();
        window.Close();
        // Puts the screen size back so that no later test inherits the one used here.
        Screen::Reset(1280, 720);
    }
    // Writes the frame and answers how many pixels of the centre differ from the cleared screen.
    int Shoot(const std::string& file)
    {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(window.ReadPixels(rgba, w, h));
        // Without pixels the loops below would index an empty buffer. The 0 also fails the
        // callers' threshold.
        if (rgba.empty()) return 0;
        EXPECT_TRUE(ImageConversion::WritePNG((FileSystem::DataFolder() / file).string(), rgba, w, h));
        if (const char* keep = std::getenv("QUORVALE_SCREENSHOT_DIR"))
            ImageConversion::WritePNG((std::filesystem::path(keep) / file).string(), rgba, w, h);
        int lit = 0;
        // Only the middle third each way is scanned. At 640 x 360 that is columns 213 to 425 and
        // rows 120 to 239, or 25560 pixels, so the 500 the test asks for is about 2 percent.
        for (int y = h / 3; y < 2 * h / 3; ++y)
            for (int x = w / 3; x < 2 * w / 3; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                // Red, green and blue are summed and alpha is ignored: 7, 7, 7 gives 21 and
                // counts, 6, 7, 7 gives 20 and does not.
                lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 20 ? 1 : 0;
            }
        return lit;
    }

    Window window;
    std::shared_ptr<PlaceholderAdsBackend> placeholder;
};

TEST_F(AdsScreenshotTest, ThePopupAndTheRewardedPanelAreDrawnOverTheScreen)
{
    GameObject* popup = Instantiate(Resources::Load<GameObject>(Content::AdsPaths::ConsentPopup),
                                    MobileAds::OverlayCanvas(), false);
    ASSERT_NE(popup, nullptr);
    Frames(3);
    EXPECT_GT(Shoot("ads-consent.png"), 500) << "the popup's panel and texts";
    // The popup has to be gone before the second picture, or its pixels could pass for the
    // panel's.
    Destroy(popup);
    Frames(1);

    auto ad = std::make_shared<RewardedAd>("rewarded");
    ad->LoadAd({});
    // A frame runs between loading and showing so that the load can complete first.
    Frames(1);
    ad->Show();
    Frames(3);
    ASSERT_NE(placeholder->OpenPanel(), nullptr);
    EXPECT_GT(Shoot("ads-rewarded.png"), 500) << "the countdown panel";
    ad->Destroy();
}

} // namespace
