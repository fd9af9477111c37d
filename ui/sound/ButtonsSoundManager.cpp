/*
 * Looks up a button clip by index and plays it through the audio source on the same object.
 * PlayOnInstance is the static way in and does nothing until a manager has registered itself.
 */
#include "ui/sound/ButtonsSoundManager.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"

#include <string>

Engine::Ref<ButtonsSoundManager> ButtonsSoundManager::Instance;

void ButtonsSoundManager::Awake()
{
    if (!Instance) Instance = this;
    mySource = GetComponent<Engine::AudioSource>();
}

void ButtonsSoundManager::PlaySound(int soundIndex)
{
    using Global::Debugging;
    // The negative test comes first: cast to an unsigned size, -1 would turn into a huge number.
    if (soundIndex < 0 || static_cast<std::size_t>(soundIndex) >= buttonSounds.size()) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot play button sound",
                         "Button sound [" + std::to_string(soundIndex) + "] is not in the list of " +
                             std::to_string(buttonSounds.size()) + " sounds",
                         {}, gameObject()->name);
        return;
    }
    Engine::AudioSource* source = mySource.Get();
    const auto& clip = buttonSounds[static_cast<std::size_t>(soundIndex)];
    // An empty list entry or an absent audio source stays silent, without a report.
    if (source == nullptr || !clip) return;
    source->PlayOneShot(clip);
}

void ButtonsSoundManager::PlayOnInstance(int soundIndex)
{
    if (ButtonsSoundManager* manager = Instance.Get()) manager->PlaySound(soundIndex);
}
