#include "world/scenery/Billboard.h"

#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <iterator>

Engine::Ref<BillboardsManager> BillboardsManager::Instance;

void BillboardsManager::Awake()
{
    Instance = this;
    Engine::Ref<BillboardsManager> self = this;
    _sceneListener = Engine::SceneManager::sceneLoaded.AddListener(
        [self](Engine::Scene scene, Engine::LoadSceneMode) {
            BillboardsManager* manager = self.Get();
            if (manager != nullptr && scene.buildIndex < Global::Constants::Common::GameWorldsSceneIndex)
                manager->_billboards.clear();
        },
        this);
    _listening = true;
}

void BillboardsManager::OnDestroy()
{
    if (_listening) Engine::SceneManager::sceneLoaded.RemoveListener(_sceneListener);
    _listening = false;
    if (Instance.Get() == this) Instance.Reset();
}

void BillboardsManager::Start() { GetCamera(); }

std::shared_ptr<BillboardConfig> BillboardsManager::RegisterBillboard(Engine::Transform* Billboard,
                                                                      BillboardType::BillboardFaceType BillboardFaceType)
{
    auto config = std::make_shared<BillboardConfig>(Billboard, BillboardFaceType);
    _billboards.push_back(config);
    return config;
}

void BillboardsManager::UnRegisterBillboard(const std::shared_ptr<BillboardConfig>& Billboard)
{
    const auto it = std::find(_billboards.begin(), _billboards.end(), Billboard);
    if (it != _billboards.end()) _billboards.erase(it);
}

void BillboardsManager::GetCamera()
{
    _cam.Reset();
    _camTrfm.Reset();
    for (Engine::Camera* camera : Engine::Camera::allCameras()) {
        if (camera != nullptr && camera->enabled() && camera->gameObject()->activeSelf()) {
            _cam = camera;
            _camTrfm = camera->transform();
            return;
        }
    }
}

Engine::Quaternion BillboardsManager::FaceRotation(const Engine::Quaternion& camera, BillboardType::BillboardFaceType type)
{
    using F = BillboardType::BillboardFaceType;
    if (type == F::AllAxis) return camera;
    const Engine::Vector3 e = camera.eulerAngles();
    return type == F::YAxisOnly ? Engine::Quaternion::Euler(0.0f, e.y, 0.0f) : Engine::Quaternion::Euler(e.x, 0.0f, 0.0f);
}

void BillboardsManager::Update()
{
    const Engine::Transform* cam = _camTrfm.Get();
    if (cam == nullptr || !cam->gameObject()->activeSelf()) {
        GetCamera();
        return;
    }
    using F = BillboardType::BillboardFaceType;
    const Engine::Quaternion rotation = cam->rotation();
    // One turn per kind a frame, not one per billboard: all of a kind face the same way.
    const Engine::Quaternion faces[] = {FaceRotation(rotation, F::AllAxis), FaceRotation(rotation, F::XAxisOnly),
                                        FaceRotation(rotation, F::YAxisOnly)};
    // What a top-level transform stores for each; one already holding it is left alone, so a
    // still camera does not mark every billboard moved each frame.
    const Engine::Quaternion stored[] = {faces[0].normalized(), faces[1].normalized(), faces[2].normalized()};
    const auto same = [](const Engine::Quaternion& a, const Engine::Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    };
    for (const auto& config : _billboards) {
        Engine::Transform* t = config->BillboardTrfm.Get();
        if (t == nullptr || !t->gameObject()->activeSelf()) continue;
        const auto kind = static_cast<std::size_t>(config->BillboardType);
        if (kind >= std::size(faces)) {
            t->SetRotation(FaceRotation(rotation, config->BillboardType));
            continue;
        }
        if (t->parent() == nullptr && same(t->localRotation(), stored[kind])) continue;
        t->SetRotation(faces[kind]);
    }
}

void Billboard::Start()
{
    using F = BillboardType::BillboardFaceType;
    const F type = xAxisOnly ? F::XAxisOnly : yAxisOnly ? F::YAxisOnly : F::AllAxis;
    // Without a live manager a billboard simply stands as it was made.
    if (BillboardsManager* manager = BillboardsManager::Instance.Get()) _config = manager->RegisterBillboard(transform(), type);
}

void Billboard::OnDestroy()
{
    if (!_config) return;
    if (BillboardsManager* manager = BillboardsManager::Instance.Get()) manager->UnRegisterBillboard(_config);
    _config.reset();
}
