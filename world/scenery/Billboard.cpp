/*
 * Turns registered billboards to the first active camera, computing one rotation per face type
 * each frame. Billboard::Start registers a shared BillboardConfig with the manager; Update then
 * turns the entries that are not culled, and Face lets one that comes into view later in the frame
 * catch up. The lists _billboards and _culled run in parallel, and a config's Slot indexes both.
 * Unregistering only empties the slot, and DropHoles closes the gaps and renumbers before the next
 * turn.
 */
#include "world/scenery/Billboard.h"

#include "core/types/Common.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <iterator>

Engine::Ref<BillboardsManager> BillboardsManager::Instance;

void BillboardsManager::Awake()
{
    Instance = this;
    // The listener holds a Ref, not a bare this, so it can test whether the manager still exists.
    Engine::Ref<BillboardsManager> self = this;
    _sceneListener = Engine::SceneManager::sceneLoaded.AddListener(
        [self](Engine::Scene scene, Engine::LoadSceneMode) {
            BillboardsManager* manager = self.Get();
            if (manager != nullptr && scene.buildIndex < Global::Constants::Common::GameWorldsSceneIndex) {
                // Billboards may still hold their configs with old slots after this; the identity
                // checks in UnRegisterBillboard and SetCulled keep those from touching a
                // newcomer's entry.
                manager->_billboards.clear();
                manager->_culled.clear();
                manager->_holes = 0;
            }
        },
        this);
    _listening = true;
}

void BillboardsManager::OnDestroy()
{
    if (_listening) Engine::SceneManager::sceneLoaded.RemoveListener(_sceneListener);
    _listening = false;
    // A later manager may have taken Instance over, and must keep it.
    if (Instance.Get() == this) Instance.Reset();
}

void BillboardsManager::Start() { GetCamera(); }

std::shared_ptr<BillboardConfig> BillboardsManager::RegisterBillboard(Engine::Transform* Billboard,
                                                                      BillboardType::BillboardFaceType BillboardFaceType)
{
    auto config = std::make_shared<BillboardConfig>(Billboard, BillboardFaceType);
    config->Slot = _billboards.size();
    _billboards.push_back(config);
    _culled.push_back(0);
    return config;
}

void BillboardsManager::UnRegisterBillboard(const std::shared_ptr<BillboardConfig>& Billboard)
{
    if (!Billboard || Billboard->Slot >= _billboards.size() || _billboards[Billboard->Slot] != Billboard) return;
    _billboards[Billboard->Slot].reset();
    // Update reads an entry's config without a null check, so a hole must count as culled.
    _culled[Billboard->Slot] = 1;
    ++_holes;
}

void BillboardsManager::DropHoles()
{
    if (_holes == 0) return;
    std::size_t kept = 0;
    // Survivors slide down in place: with A, a hole and C, A keeps slot 0, C moves to 1 and the
    // size becomes 2. Writing is never ahead of reading, so no unread entry is lost.
    for (auto& config : _billboards) {
        if (!config) continue;
        config->Slot = kept;
        _culled[kept] = config->Culled ? 1 : 0;
        _billboards[kept++] = std::move(config);
    }
    _billboards.resize(kept);
    _culled.resize(kept);
    _holes = 0;
}

void BillboardsManager::GetCamera()
{
    // Cleared first, so when no camera qualifies Update finds none and searches again next frame.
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
    // With camera angles (20, 90, 0), YAxisOnly gives (0, 90, 0) and XAxisOnly gives (20, 0, 0).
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
    DropHoles();
    using F = BillboardType::BillboardFaceType;
    const Engine::Quaternion rotation = cam->rotation();
    // One turn per kind a frame, not one per billboard: all of a kind face the same way.
    _faces[0] = FaceRotation(rotation, F::AllAxis);
    // The index is the enum's value, which Update and Face cast to pick the rotation.
    _faces[1] = FaceRotation(rotation, F::XAxisOnly);
    _faces[2] = FaceRotation(rotation, F::YAxisOnly);
    for (std::size_t i = 0; i < std::size(_faces); ++i) _stored[i] = _faces[i].normalized();
    _facesFrame = Engine::Time::frameCount();
    // The cached parent is a bare pointer that may have been destroyed since the last pass, so the
    // cache starts empty.
    _parent = nullptr;
    for (std::size_t i = 0; i < _billboards.size(); ++i) {
        if (_culled[i] != 0) continue;
        const auto& config = _billboards[i];
        Engine::Transform* t = config->BillboardTrfm.Get();
        if (t == nullptr || !t->gameObject()->activeSelf()) continue;
        const auto kind = static_cast<std::size_t>(config->BillboardType);
        if (kind >= std::size(_faces)) {
            t->SetRotation(FaceRotation(rotation, config->BillboardType));
            continue;
        }
        Turn(*t, kind);
    }
}

void BillboardsManager::Turn(Engine::Transform& billboard, std::size_t kind)
{
    // One already holding its turn is left alone, so a still camera does not mark every
    // billboard moved each frame.
    const auto same = [](const Engine::Quaternion& a, const Engine::Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    };
    const Engine::Transform* parent = billboard.parent();
    if (parent == nullptr) {
        if (!same(billboard.localRotation(), _stored[kind])) billboard.SetLocalRotation(_faces[kind]);
        return;
    }
    // Plants share their holder: its inverse turn is worked out once while it stands still.
    if (parent != _parent || parent->ChangeVersion() != _parentVersion) {
        _parent = parent;
        _parentVersion = parent->ChangeVersion();
        _parentInverse = Engine::Quaternion::Inverse(parent->rotation());
    }
    // World rotation is parent times local, so the parent's inverse takes it out: under a parent
    // yawed 30 degrees, a face yawed 90 needs a local yaw of 60.
    const Engine::Quaternion local = _parentInverse * _faces[kind];
    if (!same(billboard.localRotation(), local.normalized())) billboard.SetLocalRotation(local);
}

void BillboardsManager::Face(BillboardConfig& config)
{
    // Before this frame's Update the rotations are old; the billboard is then left for Update to
    // turn.
    if (_facesFrame == 0 || _facesFrame != Engine::Time::frameCount()) return;
    Engine::Transform* t = config.BillboardTrfm.Get();
    if (t == nullptr || !t->gameObject()->activeSelf()) return;
    const auto kind = static_cast<std::size_t>(config.BillboardType);
    if (kind >= std::size(_faces)) return;
    _parent = nullptr;
    Turn(*t, kind);
}

void BillboardsManager::SetCulled(BillboardConfig& config, bool culled)
{
    config.Culled = culled;
    // After a scene clear the slot may belong to another config, so the flag is written only if
    // the entry is this one.
    if (config.Slot < _billboards.size() && _billboards[config.Slot].get() == &config) _culled[config.Slot] = culled ? 1 : 0;
    if (!culled) Face(config);
}

void Billboard::Start()
{
    using F = BillboardType::BillboardFaceType;
    // xAxisOnly wins when both flags are set.
    const F type = xAxisOnly ? F::XAxisOnly : yAxisOnly ? F::YAxisOnly : F::AllAxis;
    // Without a live manager a billboard simply stands as it was made.
    if (BillboardsManager* manager = BillboardsManager::Instance.Get()) {
        _config = manager->RegisterBillboard(transform(), type);
        _manager = manager;
    }
}

void Billboard::SetCulled(bool culled)
{
    if (!_config || _config->Culled == culled) return;
    // The manager that holds the record keeps its flag; the one in charge turns it into view.
    if (BillboardsManager* holder = _manager.Get()) holder->SetCulled(*_config, culled);
    else _config->Culled = culled;
    if (culled) return;
    BillboardsManager* manager = BillboardsManager::Instance.Get();
    // The holder's SetCulled has already turned it, so only a different manager needs to.
    if (manager != nullptr && manager != _manager.Get()) manager->Face(*_config);
}

void Billboard::OnDestroy()
{
    if (!_config) return;
    if (BillboardsManager* manager = BillboardsManager::Instance.Get()) manager->UnRegisterBillboard(_config);
    _config.reset();
}
