/*
 * Holds what hinged and sliding parts share: the open flag, the collider switch and the saving of
 * the state through the parent's OpenCloseBuildingDescription. Start calls the virtual Initialize
 * and Interact calls the virtual ToggleState, so a derived class supplies the movement.
 */
#include "world/building/Interactable_OpenClose.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "world/building/OpenCloseBuildingDescription.h"

#include <algorithm>

void Interactable_OpenClose::Start() { Initialize(); }

void Interactable_OpenClose::Interact() { ToggleState(); }

void Interactable_OpenClose::Initialize()
{
    Engine::Transform* parent = transform()->parent();
    _parentTrfm = parent;
    _siblingIndex = transform()->GetSiblingIndex();
    _buildingDescription = parent != nullptr ? parent->gameObject()->GetComponent<OpenCloseBuildingDescription>() : nullptr;
    _col = GetComponent<Engine::Collider>();
    if (parent == nullptr) return;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        Engine::Transform* child = parent->GetChild(i);
        if (child == transform()) continue;
        auto* other = child->gameObject()->GetComponent<Interactable_OpenClose>();
        if (other == nullptr) continue;
        // Keeps the list free of repeats when Initialize runs again, since its size goes into the
        // saved entry count.
        const bool listed = std::any_of(OtherInteractables.begin(), OtherInteractables.end(),
                                        [other](const auto& ref) { return ref.Get() == other; });
        if (!listed) OtherInteractables.emplace_back(other);
    }
}

void Interactable_OpenClose::ToggleState()
{
    isAnimating = false;
    _isOpen = !_isOpen;
}

void Interactable_OpenClose::ForceOpen() { _isOpen = true; }

void Interactable_OpenClose::ForceClose() { _isOpen = false; }

void Interactable_OpenClose::SaveState()
{
    OpenCloseBuildingDescription* description = _buildingDescription.Get();
    // Before Initialize has found the description, a forced state moves the part without writing
    // to the record.
    if (description == nullptr) return;
    // The extra one counts this object itself. With two other openables, opening the one at
    // sibling index 1 sends (3, 1, 1).
    description->SetState(static_cast<int>(OtherInteractables.size()) + 1, _siblingIndex, _isOpen ? 1 : 0);
}

void Interactable_OpenClose::ToggleCollider(bool Enabled)
{
    if (Engine::Collider* collider = _col.Get()) collider->SetEnabled(Enabled);
}
