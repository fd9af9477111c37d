/*
 * Forwards a pointer release to the click-sound manager, silent without one.
 */
#include "ui/sound/UiClickSoundEffect.h"

void UiClickSoundEffect::OnPointerUp(Engine::PointerEventData&)
{
    if (UiClickSoundEffectManager* manager = UiClickSoundEffectManager::Instance.Get())
        manager->PlaySound(ClickType, CustomClip);
}
