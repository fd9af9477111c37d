#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Camera;
}

class BillboardType : public Engine::MonoBehaviour {
    QV_COMPONENT(BillboardType)
public:
    enum class BillboardFaceType : std::int32_t { AllAxis = 0, XAxisOnly = 1, YAxisOnly = 2 };
};

using BillboardFaceType = BillboardType::BillboardFaceType;

struct BillboardConfig {
    BillboardConfig(Engine::Transform* billboard, BillboardFaceType type) : BillboardTrfm(billboard), BillboardType(type) {}
    Engine::Ref<Engine::Transform> BillboardTrfm;
    BillboardFaceType BillboardType;
};

// Keeps every registered flat object turned to the active camera.
class BillboardsManager : public Engine::MonoBehaviour {
    QV_COMPONENT(BillboardsManager)

public:
    static Engine::Ref<BillboardsManager> Instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::shared_ptr<BillboardConfig> RegisterBillboard(Engine::Transform* Billboard,
                                                       BillboardType::BillboardFaceType BillboardFaceType);
    void UnRegisterBillboard(const std::shared_ptr<BillboardConfig>& Billboard);
    void GetCamera();

    // Yaw only, pitch only, or the camera's whole rotation.
    static Engine::Quaternion FaceRotation(const Engine::Quaternion& camera, BillboardType::BillboardFaceType type);

    std::size_t Count() const { return _billboards.size(); }
    Engine::Camera* FollowedCamera() const { return _cam.Get(); }

private:
    std::vector<std::shared_ptr<BillboardConfig>> _billboards;
    Engine::Ref<Engine::Camera> _cam;
    Engine::Ref<Engine::Transform> _camTrfm;
    std::uint64_t _sceneListener = 0;
    bool _listening = false;
};

class Billboard : public Engine::MonoBehaviour {
    QV_COMPONENT(Billboard)

public:
    bool xAxisOnly = false;
    bool yAxisOnly = false;

    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<BillboardConfig> _config;
};
