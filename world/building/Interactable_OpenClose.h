#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Engine {
class Collider;
class Transform;
} // namespace Engine

class OpenCloseBuildingDescription;

// A door, window, hatch or garage door that opens and closes. Each toggle writes the open
// state of every openable of its part into the part's record, so the part is saved with it.
class Interactable_OpenClose : public Engine::MonoBehaviour {
    QV_COMPONENT(Interactable_OpenClose)

public:
    // The other openables among this object's siblings; filled when it starts.
    std::vector<Engine::Ref<Interactable_OpenClose>> OtherInteractables;
    float AnimSpeed = 1.0f;
    bool isAnimating = false;

    void Start() override;

    // The player's interaction.
    void Interact();
    virtual void Initialize();
    virtual void ToggleState();
    virtual void ForceOpen();
    virtual void ForceClose();
    void SaveState();
    void ToggleCollider(bool Enabled);

    bool IsOpen() const { return _isOpen; }
    int SiblingIndex() const { return _siblingIndex; }

protected:
    Engine::Ref<OpenCloseBuildingDescription> _buildingDescription;
    Engine::Ref<Engine::Transform> _parentTrfm;
    Engine::Ref<Engine::Collider> _col;
    Engine::Coroutine _animateEnum;
    float _lerper = 0.0f;
    int _siblingIndex = 0;
    bool _isOpen = true;
};
