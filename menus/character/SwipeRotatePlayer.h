#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine

// A drag area that turns the creator's preview: each drag step sets the turn, which then eases
// out over the following frames, so a drag of d units turns the model by about d degrees.
class SwipeRotatePlayer : public Engine::MonoBehaviour, public Engine::IBeginDragHandler, public Engine::IDragHandler {
    QV_COMPONENT(SwipeRotatePlayer)

public:
    Engine::Ref<Engine::Transform> playerTrfm;
    float rotationSpeedInput = 1.0f;
    float _lerpRate = 0.5f;
    Engine::Ref<Engine::RectTransform> myRect;
    Engine::Vector2 initTouch;
    Engine::Vector2 pos;
    // Shared by every drag area.
    static inline float deltaX = 0.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnBeginDrag(Engine::PointerEventData& ped) override;
    void OnDrag(Engine::PointerEventData& ped) override;
};
