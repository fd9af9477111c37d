#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"

#include <vector>

// A line through bound points (the bow string): while active, the points follow their bound
// objects after every frame; stopping puts the default shape back.
class LineRendererController : public Engine::MonoBehaviour {
    QV_COMPONENT(LineRendererController)

public:
    Engine::Ref<Engine::LineRenderer> LineRenderer;
    std::vector<Engine::Ref<Engine::Transform>> LinePointsBinding;
    bool DefaultOnStopUpdate = true;

    void Start() override;
    void LateUpdate() override;

    void SetPointBindingParent(int PointID, Engine::Transform* Parent);
    void StartAutoUpdate();
    void StopAutoUpdate();
    void ResetLine();

    bool IsActive() const { return _isActive; }
    const std::vector<Engine::Vector3>& DefaultPositions() const { return _defaultPositions; }

private:
    void Initialize();

    std::vector<Engine::Vector3> _defaultPositions;
    std::vector<Engine::Vector3> _positions;
    bool _isActive = false;
    bool _isInitialized = false;
};
