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
    // Set while the culling keeps it out of view: it is not turned until it may be seen again.
    bool Culled = false;
    // Its place in the manager's list, so leaving the list costs no search.
    std::size_t Slot = 0;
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
    // Turns one billboard the way this frame's turn faced the others (nothing before that turn).
    void Face(BillboardConfig& config);
    // The culling's word on one of this manager's billboards: out of view it is not turned.
    void SetCulled(BillboardConfig& config, bool culled);

    // Yaw only, pitch only, or the camera's whole rotation.
    static Engine::Quaternion FaceRotation(const Engine::Quaternion& camera, BillboardType::BillboardFaceType type);

    std::size_t Count() const { return _billboards.size() - _holes; }
    Engine::Camera* FollowedCamera() const { return _cam.Get(); }

private:
    void Turn(Engine::Transform& billboard, std::size_t kind);
    void DropHoles();

    // A leaving billboard leaves an empty entry, dropped at the next turn: unregistering
    // thousands at once (a holder destroyed) stays linear.
    std::vector<std::shared_ptr<BillboardConfig>> _billboards;
    // Each entry's Culled beside the list, so the turn skips those out of view without
    // visiting their records; a hole counts as culled.
    std::vector<std::uint8_t> _culled;
    std::size_t _holes = 0;
    // This frame's turn for each face type, and what a top-level transform stores for it.
    Engine::Quaternion _faces[3];
    Engine::Quaternion _stored[3];
    std::uint64_t _facesFrame = 0;
    // The last parent met in a turn, with the inverse of its rotation.
    const Engine::Transform* _parent = nullptr;
    std::uint64_t _parentVersion = 0;
    Engine::Quaternion _parentInverse;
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

    // The culling's word: out of view (no longer turned) or in view again (turned at once).
    void SetCulled(bool culled);
    bool IsCulled() const { return _config && _config->Culled; }

private:
    std::shared_ptr<BillboardConfig> _config;
    Engine::Ref<BillboardsManager> _manager;
};
