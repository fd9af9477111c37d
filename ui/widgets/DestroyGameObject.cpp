/*
 * Closes a screen on a button press: plays the sound, takes the screen off the canvas hub's list,
 * then destroys it.
 */
#include "ui/widgets/DestroyGameObject.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "ui/canvas/CanvasUIManager.h"

void DestroyGameObject::Awake()
{
    if (Engine::Button* button = closeButton.Get()) {
        // The target and the resume flag are read at the press, so changes made after waking still
        // count.
        button->onClick.AddListener([this] {
            if (resumeTimeScale) DestroyAndTimeScale(closeTarget.Get());
            else DestroyNow(closeTarget.Get());
        }, this);
    }
}

void DestroyGameObject::Start()
{
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get())
        audioSource = hub->GetComponent<Engine::AudioSource>();
}

void DestroyGameObject::DestroyNow(Engine::GameObject* WhichObject)
{
    Engine::AudioSource* source = audioSource.Get();
    // The source found in Start sits on the hub, so the sound does not depend on the closing
    // screen.
    if (source != nullptr && soundEffect && source->isActiveAndEnabled()) source->PlayOneShot(soundEffect);
    if (CanvasUIManager* hub = CanvasUIManager::Instance.Get()) hub->ScreensOpen_Remove(WhichObject);
    if (WhichObject != nullptr) Engine::Destroy(WhichObject);
}

void DestroyGameObject::DestroyAndTimeScale(Engine::GameObject* WhichObject)
{
    if (Engine::Time::timeScale() != 1.0f) Engine::Time::SetTimeScale(1.0f);
    DestroyNow(WhichObject);
}
