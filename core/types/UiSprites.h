#pragma once

#include <memory>

namespace Engine {
class Sprite;
}

namespace Global::Constants {

// Shared UI sprites, loaded on first use. A missing sprite gives null and is looked up again
// on the next call.
class UiSprites {
public:
    UiSprites() = delete;

    // Sprites are data assets held by the resource table.
    using SpriteAsset = Engine::Sprite;
    using SpritePtr = std::shared_ptr<SpriteAsset>;

    static SpritePtr EmptyIcon();
    static SpritePtr IconContainerPositive();
    static SpritePtr IconContainerNegative();
    static SpritePtr IconInfo();
    static SpritePtr IconError();
    static SpritePtr ButtonIconInteract();
    static SpritePtr ButtonIconStrgInteract();
    static SpritePtr ButtonIconVehicleInteract();
};

} // namespace Global::Constants
