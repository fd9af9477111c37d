/*
 * Gives shared access to UI sprites by fixed path without keeping them alive between calls. Each
 * accessor is generated by a macro and passes its own weak cache to Cached, which returns the live
 * sprite or loads it through Engine::Resources.
 */
#include "core/types/UiSprites.h"

#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"

#include <string_view>

namespace Global::Constants {

namespace {

// The resource table owns the sprite; once it drops one (replaced or unregistered), the
// cache counts as empty and the next call loads again.
UiSprites::SpritePtr Cached(std::weak_ptr<UiSprites::SpriteAsset>& cache, std::string_view path)
{
    // Testing and taking ownership happen in one step, so the sprite cannot expire between the
    // check and the return.
    if (auto live = cache.lock()) return live;
    auto loaded = Engine::Resources::Load<UiSprites::SpriteAsset>(path);
    cache = loaded;
    return loaded;
}

} // namespace

// The static is created once per expansion, so every accessor has a separate cache. Expansions
// must come after Cached, which their bodies call.
#define QV_UI_SPRITE(Name, Path)                                   \
    UiSprites::SpritePtr UiSprites::Name()                         \
    {                                                              \
        static std::weak_ptr<SpriteAsset> cache;                   \
        return Cached(cache, Path);                                \
    }

QV_UI_SPRITE(EmptyIcon, "Constants/Sprites/Icon_Empty")
QV_UI_SPRITE(IconContainerPositive, "Constants/Sprites/StatusIcon_PositiveContainer")
QV_UI_SPRITE(IconContainerNegative, "Constants/Sprites/StatusIcon_NegativeContainer")
QV_UI_SPRITE(IconInfo, "Constants/Sprites/Icon_Info")
QV_UI_SPRITE(IconError, "Constants/Sprites/Icon_Error")
QV_UI_SPRITE(ButtonIconInteract, "Constants/Sprites/ButtonIcon_Interact")
QV_UI_SPRITE(ButtonIconStrgInteract, "Constants/Sprites/ButtonIcon_StorageInteract")
QV_UI_SPRITE(ButtonIconVehicleInteract, "Constants/Sprites/ButtonIcon_VehicleInteract")

#undef QV_UI_SPRITE

} // namespace Global::Constants
