/*
 * Connects a gun's front attachment to the HUD and the player's camera, then switches it on
 * request. Initialize registers the component with the canvas and finds the targeting on the part;
 * a button press goes to the canvas through Interact_GunFront, and ToggleAttachment flips the
 * state.
 */
#include "combat/weapons/GunAttachment_Interact.h"

#include "combat/weapons/ObjectTargetting.h"
#include "game/player/PlayerSetup.h"
#include "ui/canvas/CanvasUIManager.h"

void GunAttachment_Interact::Initialize(PlayerSetup* Owner)
{
    _audioSource = gameObject()->GetComponent<Engine::AudioSource>();
    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->Set_GunFront(this);
    // Without an owner or a part no targeting is stored here, and ToggleAttachment then just
    // switches what exists.
    if (Owner != nullptr && Attachment)
        if (auto* targetting = Attachment->GetComponent<ObjectTargetting>()) {
            _objectTargetting = targetting;
            if (PlayerCamera* camera = Owner->CharacterCam.Get()) targetting->TargettingOrigin = camera->transform();
        }
}

ObjectTargetting* GunAttachment_Interact::Targetting() const { return _objectTargetting.Get(); }

void GunAttachment_Interact::ToggleAttachment()
{
    isOn = !isOn;
    if (Attachment) Attachment->SetActive(isOn);
    if (ObjectTargetting* targetting = _objectTargetting.Get()) {
        if (isOn) targetting->Play();
        else targetting->Stop();
    }
    if (_audioSource && ToggleSound) _audioSource->PlayOneShot(ToggleSound);
}

void GunAttachment_Interact_Button::Interact()
{
    if (CanvasUIManager* canvas = CanvasUIManager::Instance.Get()) canvas->Interact_GunFront();
}
