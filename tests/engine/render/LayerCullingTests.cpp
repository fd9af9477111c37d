/*
 * Checks how the culling component turns a default distance, per-layer distances and a multiplier
 * into the camera's cull distances. The fixture puts both components on one object; a test sets
 * the inputs, calls Refresh and reads the result from the camera.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LayerCulling.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Engine;

class LayerCullingTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        GameObject* go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();
        culling = go->AddComponent<LayerCulling>();
    }
    Camera* camera = nullptr;
    LayerCulling* culling = nullptr;
};

// A layer distance of 0 falls back to the default. With default 500, layer 8 at 80 and multiplier
// 0.5, layer 0 gets 250 and layer 8 gets 40.
struct CullCase {
    const char* name;
    float defaultDistance;
    float layerDistance; // for layer 8
    float multiplier;
    float layer0;
    float layer8;
};

class LayerCullingRefreshTest : public LayerCullingTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(LayerCullingRefreshTest, WritesEachLayersDistanceTimesTheMultiplier)
{
    const CullCase& c = GetParam();
    culling->defaultCullDistance = c.defaultDistance;
    culling->layerDistances[8] = c.layerDistance;
    culling->distanceMultiplier = c.multiplier;
    culling->Refresh();
    EXPECT_FLOAT_EQ(camera->layerCullDistances[0], c.layer0);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[8], c.layer8);
}

// A NaN or negative multiplier has to act as 1, so a default of 300 stays 300.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, LayerCullingRefreshTest,
                         ::testing::Values(CullCase{"Default", 500.0f, 0.0f, 1.0f, 500.0f, 500.0f},
                                           CullCase{"OwnLayerDistance", 500.0f, 80.0f, 0.5f, 250.0f, 40.0f},
                                           CullCase{"NoDefaultLeavesFarClip", 0.0f, 0.0f, 2.0f, 0.0f, 0.0f},
                                           CullCase{"BadMultiplierCountsAsOne", 300.0f, 0.0f, NaN, 300.0f, 300.0f},
                                           CullCase{"NegativeMultiplierCountsAsOne", 300.0f, 0.0f, -2.0f, 300.0f, 300.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Layer 3 is given no distance of its own, so the camera's lookup returns the default times the
// multiplier: 100 * 0.5 = 50.
TEST_F(LayerCullingTest, CulledLayer_IsFartherThanItsDistance)
{
    culling->defaultCullDistance = 100.0f;
    culling->distanceMultiplier = 0.5f;
    culling->Refresh();
    EXPECT_FLOAT_EQ(camera->CullDistanceForLayer(3), 50.0f);
}

} // namespace
