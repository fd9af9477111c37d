#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine {
class GameObject;
}

// Dresses a fixed avatar: each garment is stitched onto the avatar's skeleton on the first
// frame, and the loose garment is then removed.
class StitchClothes : public Engine::MonoBehaviour {
    QV_COMPONENT(StitchClothes)

public:
    Engine::Ref<Engine::GameObject> myAvatar;
    std::vector<Engine::Ref<Engine::GameObject>> clothes;

    void Start() override;
};
