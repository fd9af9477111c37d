#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "world/building/InteractListener.h"

#include <memory>

namespace Engine {
class Image;
}
class PlayerSetup;
class PlayerItemsDatabase;
class ItemsDescription;
class CarControlListener;
class IHealth;

// What the player looks at within reach: a ray along this object's forward each frame picks
// the target, the interact button shows an icon for its kind, and Interact acts on it.
class PlayerInteract : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerInteract)

public:
    using ListenerType = InteractListener::ListenerType;

    Engine::Ref<PlayerSetup> _playerSetup;
    Engine::Ref<PlayerItemsDatabase> playerItems;
    // Base reach in metres; the camera's distance behind its pivot is added.
    float InteractRange = 4.0f;
    Engine::Ref<Engine::GameObject> InteractButton;
    std::shared_ptr<Engine::AudioClip> PickUpSound;
    std::shared_ptr<Engine::AudioClip> InteractCarSound;
    std::shared_ptr<Engine::AudioClip> InteractDoorSound;
    ListenerType _currListener = ListenerType::Buildable;
    ListenerType _prevListener = ListenerType::Buildable;
    Engine::Ref<Engine::Image> _interactButtonImg;
    Engine::Ref<ItemsDescription> _itemDesc;
    Engine::Ref<CarControlListener> _targetCar;
    Engine::Ref<IHealth> _targetHealth;
    Engine::Ref<Engine::Transform> _targetTrfm;
    Engine::Ref<Engine::Transform> _lastTrfm;

    void Initialize(PlayerSetup* playerManager);
    void Update() override;
    // Acts on the current target by its kind.
    void Interact();
    // Presses received, whether or not they acted.
    int InteractRequests() const { return m_Requests; }

    // The ray: the first collider on the interactable layers within reach, as its target object.
    Engine::Transform* GetTarget() const;
    static Engine::Transform* GetInteractTrfm(Engine::Transform* interactTrfm);
    float Reach() const;
    bool IsTargetChanged() const { return _lastTrfm.Get() != _targetTrfm.Get(); }
    bool CheckIfInteractable();
    void EnableInteract();
    void DisableInteract();
    void ShowInteractTooltip();
    void HideInteractTooltip();
    void SetInteractIcon(ListenerType type);
    // The targeting of one frame (the frame step after the PC key).
    void TargetStep();

private:
    void Play(const std::shared_ptr<Engine::AudioClip>& clip) const;
    void Dispatch(Engine::Transform* target);
    int m_Requests = 0;
};
