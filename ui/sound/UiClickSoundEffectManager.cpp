/*
 * Maps a click kind to a clip and plays it as a one-shot on the manager's own audio source. Awake
 * settles which manager is Instance before it fetches the source, so a duplicate leaves without
 * taking over.
 */
#include "ui/sound/UiClickSoundEffectManager.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

#include <string>

Engine::Ref<UiClickSoundEffectManager> UiClickSoundEffectManager::Instance;

void UiClickSoundEffectManager::Awake()
{
    if (Instance && Instance.Get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    _audioSource = GetComponent<Engine::AudioSource>();
}

void UiClickSoundEffectManager::PlaySound(UiClickType ClickType, const std::shared_ptr<Engine::AudioClip>& CustomClip)
{
    using Global::Debugging;
    const int kind = static_cast<int>(ClickType);
    // An enum can hold a number outside its names, for instance from saved data, so the range is
    // checked before it is used.
    if (kind < static_cast<int>(UiClickType::None) || kind > static_cast<int>(UiClickType::Error)) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot play click sound",
                         "Sound [" + std::to_string(kind) + "] is not handled", {}, gameObject()->name);
        return;
    }
    // Info is 5 and gives index 3; with three clips in the list the next line returns. None and
    // Custom give -2 and -1, which pass that signed comparison and are handled in the switch
    // before any indexing.
    const int clipIndex = kind - 2;
    if (clipIndex >= static_cast<int>(ClickSoundEffects.size())) return;
    Engine::AudioSource* source = _audioSource.Get();
    if (source == nullptr) return;
    switch (ClickType) {
    case UiClickType::None: return;
    case UiClickType::Custom:
        if (CustomClip) source->PlayOneShot(CustomClip);
        return;
    default:
        if (const auto& clip = ClickSoundEffects[static_cast<std::size_t>(clipIndex)]) source->PlayOneShot(clip);
        return;
    }
}
