#pragma once

#include "game/startup/StartupTestSupport.h"

#include "content/PlayerContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "game/camera/PlayerCamera.h"
#include "game/player/PlayerSetup.h"

#include <gtest/gtest.h>

namespace CameraTests {

// The game's own player template, placed high above the water on open ground.
class PlayerCameraFixture : public StartupTests::StartupFixture {
protected:
    static constexpr float Tolerance = 1e-4f;

    void SetUp() override
    {
        StartupFixture::SetUp();
        const Engine::GameObject* prefab = Engine::Resources::Load<Engine::GameObject>(Content::PlayerTemplatePath);
        ASSERT_NE(prefab, nullptr);
        player = Engine::Instantiate(prefab)->GetComponent<PlayerSetup>();
        player->transform()->SetPosition({100.0f, 20.0f, 100.0f});
        player->Initialize();
        camera = player->CharacterCam.Get();
        ASSERT_NE(camera, nullptr);
    }

    // As the movement's late start-up does.
    void StartPlay() { camera->SetCameraParent(); }

    // Lets the view-offset easing finish.
    void Settle() { Step(20); }

    // Look updates with no input until the holder has caught up with its target.
    void Follow(int times = 200)
    {
        for (int i = 0; i < times; ++i) camera->MoveCameraHolder(0.0f, 0.0f, false);
    }

    Engine::Transform* Holder() const { return camera->camHolder.Get(); }
    Engine::Transform* Pitch() const { return camera->camPitchController.Get(); }
    Engine::Transform* View() const { return camera->camModeTrfm.Get(); }

    PlayerSetup* player = nullptr;
    PlayerCamera* camera = nullptr;
};

} // namespace CameraTests
