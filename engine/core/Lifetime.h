#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace Engine {

struct InstantiateParams {
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    Transform* parent = nullptr;
    bool worldPositionStays = true;
};

// Deep-copies a template or scene object tree with its components and their fields. Handles
// inside the copied fields that point into the original tree point at the copy. The root
// is named like the original followed by "(Clone)".
GameObject* Instantiate(const GameObject* original, const InstantiateParams& params);
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);

template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, const InstantiateParams& params = {})
{
    if (original == nullptr) return nullptr;
    GameObject* source = original->gameObject();
    GameObject* copy = Instantiate(source, params);
    if (copy == nullptr) return nullptr;
    // The matching component: same index among the object's components.
    const auto& src = source->Components();
    const auto& dst = copy->Components();
    for (std::size_t i = 0; i < src.size() && i < dst.size(); ++i) {
        if (src[i].get() == original) return dynamic_cast<T*>(dst[i].get());
    }
    return nullptr;
}

// Takes effect at the end of the frame; with a delay, after that many seconds of scaled time.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
// Keeps the object's root across single-mode scene loads.
void DontDestroyOnLoad(GameObject* object);

} // namespace Engine
