/*
 * Runs the garments through one shared Stitcher against the avatar; without an avatar they stay
 * loose and listed.
 */
#include "menus/character/StitchClothes.h"

#include "engine/animation/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

using namespace Engine;

void StitchClothes::Start()
{
    GameObject* avatar = myAvatar.Get();
    if (avatar == nullptr) return;
    Stitcher stitcher;
    for (const Ref<GameObject>& garment : clothes) {
        GameObject* g = garment.Get();
        if (g == nullptr) continue;
        // Must come before Destroy, since the stitcher works from the garment object.
        stitcher.Stitch(g, avatar);
        Destroy(g);
    }
    clothes.clear();
}
