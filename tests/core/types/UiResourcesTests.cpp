/*
 * Checks that the UI prefab and sprite getters follow what is registered in Engine::Resources at
 * the time of the call. A getter must not remember a miss, must reuse a prefab while it lives, and
 * must notice when a prefab is destroyed or a sprite is replaced. The registry is shared by the
 * tests, so the fixture unregisters its paths after each one.
 */
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"

#include "core/types/UiPrefabs.h"
#include "core/types/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/ScriptableObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using Global::Constants::UiPrefabs;
using Global::Constants::UiSprites;

namespace {

class UiResourcesTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override
    {
        // Some registered factories capture a test's local counter by reference, so they must not
        // outlive the test. A path newly registered by a test here belongs in kPaths too.
        for (const char* path : kPaths) Engine::Resources::Unregister(path);
        EngineFixture::TearDown();
    }

    static constexpr const char* kPaths[] = {
        "Constants/Prefabs/StatusIcon_PositiveContainer", "Constants/Prefabs/StatusIcon_NegativeContainer",
        "Constants/Prefabs/StatusIcon", "Constants/Sprites/Icon_Empty", "Constants/Sprites/Icon_Info",
        "Constants/Sprites/ButtonIcon_VehicleInteract"};
};

TEST_F(UiResourcesTest, Prefab_MissingAtFirstIsFoundOnceRegistered)
{
    struct Case {
        const char* path;
        std::function<Engine::GameObject*()> get;
    };
    const Case cases[] = {
        {"Constants/Prefabs/StatusIcon_PositiveContainer", &UiPrefabs::IconContainerPositive},
        {"Constants/Prefabs/StatusIcon_NegativeContainer", &UiPrefabs::IconContainerNegative},
        {"Constants/Prefabs/StatusIcon", &UiPrefabs::StatusIcon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Engine::Resources::Unregister(c.path);
        EXPECT_EQ(c.get(), nullptr);
        // The second miss shows that asking once and getting null leaves the getter usable.
        EXPECT_EQ(c.get(), nullptr);

        int builds = 0;
        // The name is captured as an owned string, while the counter is captured by reference so
        // the test can see how often the factory ran.
        Engine::Resources::RegisterTemplate(c.path, [&builds, name = std::string(c.path)] {
            ++builds;
            return Engine::GameObject::CreateTemplate(name);
        });
        Engine::GameObject* loaded = c.get();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->name, c.path);
        // The same pointer and a count of 1 together show that the second call did not build
        // another template.
        EXPECT_EQ(c.get(), loaded);
        EXPECT_EQ(builds, 1);
    }
}

TEST_F(UiResourcesTest, Prefab_DestroyedTemplateIsLoadedAgain)
{
    int builds = 0;
    Engine::Resources::RegisterTemplate("Constants/Prefabs/StatusIcon", [&builds] {
        ++builds;
        return Engine::GameObject::CreateTemplate("StatusIcon");
    });
    ASSERT_NE(UiPrefabs::StatusIcon(), nullptr);
    // Shutdown ends the first template but leaves the registration, so the next call must run the
    // factory again and raise the count from 1 to 2. A getter that kept the old pointer would
    // leave it at 1.
    Engine::Runtime::Shutdown();
    EXPECT_NE(UiPrefabs::StatusIcon(), nullptr);
    EXPECT_EQ(builds, 2);
}

TEST_F(UiResourcesTest, Sprite_MissingAtFirstIsFoundOnceRegisteredAndFollowsReplacement)
{
    struct Case {
        const char* path;
        std::function<UiSprites::SpritePtr()> get;
    };
    const Case cases[] = {
        {"Constants/Sprites/Icon_Empty", &UiSprites::EmptyIcon},
        {"Constants/Sprites/Icon_Info", &UiSprites::IconInfo},
        {"Constants/Sprites/ButtonIcon_VehicleInteract", &UiSprites::ButtonIconVehicleInteract},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Engine::Resources::Unregister(c.path);
        EXPECT_EQ(c.get(), nullptr);

        auto first = std::make_shared<Engine::Sprite>();
        Engine::Resources::RegisterAsset(c.path, first);
        EXPECT_EQ(c.get(), first);
        // Asking twice gives a getter that caches the chance to hold on to the first sprite before
        // it is replaced.
        EXPECT_EQ(c.get(), first);

        auto second = std::make_shared<Engine::Sprite>();
        Engine::Resources::RegisterAsset(c.path, second);
        // Dropping the test's own reference leaves the first sprite without this owner, so the
        // getter has to answer from the new registration.
        first.reset();
        EXPECT_EQ(c.get(), second);
    }
}

} // namespace
