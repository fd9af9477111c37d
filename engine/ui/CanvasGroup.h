#pragma once

#include "engine/core/Component.h"

namespace Engine {

class GameObject;

// Fades and switches off interaction for a whole sub-tree.
class CanvasGroup : public Component {
    QV_COMPONENT(CanvasGroup)
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other) = default;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on an object and above it.
    static float AlphaFor(const GameObject* go);
    static bool InteractableFor(const GameObject* go);
    static bool BlocksRaycastsFor(const GameObject* go);
};

} // namespace Engine
