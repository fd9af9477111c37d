/*
 * Matches transforms by object name so that a mesh bound to one skeleton can follow another.
 * Collect flattens a hierarchy into a name map, and RebindWith swaps a binding's references for
 * the map's transforms of the same name; Skeleton::Rebind and Stitcher::Stitch both rest on this
 * pair. Stitch parents a copy of the garment to the skeleton first, then maps the skeleton without
 * that copy, then rebinds the copy's bindings.
 */
#include "engine/animation/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace Engine {

namespace {

// Walks parent before children. emplace leaves an existing key alone, so a repeated name keeps the
// transform met first, the same one FindBone would return. Reaching exclude drops its whole
// subtree, not just that transform.
void Collect(Transform& t, const Transform* exclude, std::unordered_map<std::string, Transform*>& out)
{
    if (&t == exclude) return;
    out.emplace(t.gameObject()->name, &t);
    for (Transform* child : t.Children()) Collect(*child, exclude, out);
}

std::size_t RebindWith(BoneBinding& binding, const std::unordered_map<std::string, Transform*>& map,
                       std::vector<std::string>* missing)
{
    std::size_t rebound = 0;
    // The name to look up comes from the transform the bone points at now, so the old bones must
    // still be alive here. An empty reference is skipped, neither counted nor reported. A name is
    // reported once per failed reference, so two bindings lacking the same bone list it twice.
    auto rebind = [&](Ref<Transform>& bone) {
        Transform* t = bone.Get();
        if (t == nullptr) return;
        auto it = map.find(t->gameObject()->name);
        if (it == map.end()) {
            if (missing) missing->push_back(t->gameObject()->name);
            return;
        }
        bone = it->second;
        ++rebound;
    };
    for (auto& bone : binding.bones) rebind(bone);
    rebind(binding.rootBone);
    return rebound;
}

} // namespace

Transform* Skeleton::FindBone(Transform& root, std::string_view boneName)
{
    if (root.gameObject()->name == boneName) return &root;
    for (Transform* child : root.Children()) {
        if (Transform* found = FindBone(*child, boneName)) return found;
    }
    return nullptr;
}

std::unordered_map<std::string, Transform*> Skeleton::BoneMap(Transform& root)
{
    std::unordered_map<std::string, Transform*> map;
    Collect(root, nullptr, map);
    return map;
}

std::size_t Skeleton::Rebind(BoneBinding& binding, Transform& skeletonRoot, std::vector<std::string>* missing)
{
    return RebindWith(binding, BoneMap(skeletonRoot), missing);
}

GameObject* Stitcher::Stitch(GameObject* garment, GameObject* skeleton)
{
    if (garment == nullptr || skeleton == nullptr) {
        Log::Warning("Stitcher: nothing to stitch (garment or skeleton missing)");
        return nullptr;
    }
    GameObject* copy = Instantiate(garment, skeleton->transform(), false);
    if (copy == nullptr) return nullptr;
    copy->name = garment->name;
    copy->transform()->SetLocalPosition(Vector3::zero());
    copy->transform()->SetLocalRotation(Quaternion::identity());
    // The copy sits inside the skeleton and repeats its bone names: keep it out of the map.
    std::unordered_map<std::string, Transform*> map;
    Collect(*skeleton->transform(), copy->transform(), map);
    std::vector<std::string> missing;
    for (BoneBinding* binding : copy->GetComponentsInChildren<BoneBinding>(true)) RebindWith(*binding, map, &missing);
    if (!missing.empty()) {
        std::string names;
        // The separator goes in once names holds text: Hip and Knee give "Hip, Knee".
        for (const auto& n : missing) names += (names.empty() ? "" : ", ") + n;
        Log::Warning("Stitcher: skeleton '" + skeleton->name + "' has no bones named " + names + " (garment '" +
                     garment->name + "')");
    }
    return copy;
}

} // namespace Engine
