#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// The bones a skinned mesh follows. Bones are plain transforms of a skeleton hierarchy;
// a renderer on the same object reads them.
class BoneBinding : public Component {
    QV_COMPONENT(BoneBinding)
public:
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
};

class Skeleton {
public:
    // Depth-first, the root included; the first transform with that name, or null.
    static Transform* FindBone(Transform& root, std::string_view boneName);
    // Every transform under root (root included) by name; the first of a repeated name wins.
    static std::unordered_map<std::string, Transform*> BoneMap(Transform& root);
    // Points each bone (and the root bone) at the skeleton's transform of the same name.
    // Bones the skeleton lacks stay as they were; their names go to `missing` when given.
    // Answers the number of bones re-bound.
    static std::size_t Rebind(BoneBinding& binding, Transform& skeletonRoot,
                              std::vector<std::string>* missing = nullptr);
};

// Dresses a skeleton with a garment made for the same bone names.
class Stitcher {
public:
    // Copies the garment under the skeleton's object (local pose zero) and re-binds every
    // BoneBinding in the copy to the skeleton by bone name. Missing bones are logged. The
    // garment itself is left alone; answers the copy (null when the garment is null).
    GameObject* Stitch(GameObject* garment, GameObject* skeleton);
};

} // namespace Engine
