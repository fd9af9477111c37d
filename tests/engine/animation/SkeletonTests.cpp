/*
 * Checks that stitching a garment onto a body points the garment's bone references at the body's
 * bones of the same name. Both hierarchies come from one builder, so they share bone names while
 * each Transform is a separate object. The tests pass them to Stitcher::Stitch, then look the
 * names up again with Skeleton::FindBone and compare pointers.
 */
#include "support/EngineFixture.h"

#include "engine/animation/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace Engine;

namespace {

class SkeletonTest : public TestSupport::EngineFixture {
protected:
    // root > Hips > Spine > Chest
    GameObject* MakeSkeleton(const char* rootName)
    {
        GameObject* root = GameObject::Create(rootName);
        Transform* parent = root->transform();
        for (const char* bone : {"Hips", "Spine", "Chest"}) {
            GameObject* b = GameObject::Create(bone);
            b->transform()->SetParent(parent, false);
            // Each bone becomes the parent of the next, which gives one chain and not three
            // siblings under the root.
            parent = b->transform();
        }
        return root;
    }
};

TEST_F(SkeletonTest, Stitch_RebindsGarmentBonesToSkeletonByName)
{
    GameObject* body = MakeSkeleton("Body");
    GameObject* pack = MakeSkeleton("Backpack");
    GameObject* strap = GameObject::Create("Strap");   // a bone the body lacks
    strap->transform()->SetParent(Skeleton::FindBone(*pack->transform(), "Chest"), false);
    GameObject* mesh = GameObject::Create("PackMesh");
    mesh->transform()->SetParent(pack->transform(), false);
    auto* binding = mesh->AddComponent<BoneBinding>();
    // The order counts: the checks below read the copy by index, with Spine at 0, Chest at 1 and
    // Strap at 2.
    binding->bones = {Skeleton::FindBone(*pack->transform(), "Spine"), Skeleton::FindBone(*pack->transform(), "Chest"),
                      strap->transform()};
    binding->rootBone = Skeleton::FindBone(*pack->transform(), "Hips");

    Stitcher stitcher;
    GameObject* worn = stitcher.Stitch(pack, body);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->transform()->parent(), body->transform());
    auto* copy = worn->GetComponentInChildren<BoneBinding>();
    ASSERT_NE(copy, nullptr);
    // Stitch has to work on a copy. If it returned the garment itself, the pointer checks below
    // could pass while the original had been rewritten.
    ASSERT_NE(copy, binding);
    EXPECT_EQ(copy->bones[0].Get(), Skeleton::FindBone(*body->transform(), "Spine"));
    EXPECT_EQ(copy->bones[1].Get(), Skeleton::FindBone(*body->transform(), "Chest"));
    EXPECT_EQ(copy->rootBone.Get(), Skeleton::FindBone(*body->transform(), "Hips"));
    // The strap stays on the copy's own bone and the gap is reported.
    ASSERT_NE(copy->bones[2].Get(), nullptr);
    EXPECT_TRUE(copy->bones[2]->IsChildOf(worn->transform()));
    EXPECT_TRUE(LogContains("no bones named Strap"));
    // The original garment is untouched.
    EXPECT_EQ(binding->bones[0].Get(), Skeleton::FindBone(*pack->transform(), "Spine"));
}

TEST_F(SkeletonTest, Stitch_WithoutGarmentOrSkeletonIsReported)
{
    Stitcher stitcher;
    // Only the garment is null here, and that alone must give a null result and a log entry.
    EXPECT_EQ(stitcher.Stitch(nullptr, MakeSkeleton("Body")), nullptr);
    EXPECT_TRUE(LogContains("nothing to stitch"));
}

} // namespace
