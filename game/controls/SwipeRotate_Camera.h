#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <vector>

class PlayerSetup;

// The on-screen look area (lower right): drags, or the mouse in PC mode with a locked cursor,
// become one yaw and one pitch delta a frame for the drag listeners (the player camera).
class SwipeRotate_Camera : public Engine::MonoBehaviour,
                           public Engine::IBeginDragHandler,
                           public Engine::IDragHandler,
                           public Engine::IEndDragHandler {
    QV_COMPONENT(SwipeRotate_Camera)

public:
    using DragListener = std::function<void(float deltaX, float deltaY, bool dragging)>;

    static constexpr float DefaultSensitivity = 1.0f;
    static constexpr float DefaultSmoothness = 1.0f;
    // Per-event movements inside this band are damped tenfold, so small jitters barely turn.
    static constexpr float DampingBand = 1.5f;

    static Engine::Ref<SwipeRotate_Camera> Instance;
    // Gathered since the last frame; others may add (the gun's recoil adds to deltaY).
    static float deltaX;
    static float deltaY;

    Engine::Ref<Engine::Transform> CamTrfm;
    Engine::Ref<Engine::Transform> PlayerTrfm;
    float maxSpeed = 50.0f;
    float rotationSpeed = 1.0f;
    float lerpRate = 0.5f;
    float dir = -1.0f;
    float rotationSpeedInput = 0.0f;
    Engine::Ref<Engine::RectTransform> RectTrfm;
    Engine::Vector2 initPointerPos;
    Engine::Vector2 pointerPos;

    SwipeRotate_Camera() = default;
    // A copy takes the settings, not the listeners or a drag under way.
    SwipeRotate_Camera(const SwipeRotate_Camera& other);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Initialize();
    // The owner identifies the listener: registering twice keeps one.
    void RegisterDragListener(const void* owner, DragListener FuncToCall);
    void UnregisterDragListener(const void* owner);

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

    // Settings: bad values take the defaults, reported.
    void SetSensitivity(float value);
    void SetSmoothness(float value);

    bool DragInitiated() const { return _dragInitiated; }
    std::size_t ListenerCount() const { return _dragListeners.size(); }

private:
    struct Listener {
        const void* owner;
        DragListener call;
    };

    float _rectSizeX = 0.0f;
    float _rectSizeY = 0.0f;
    float mDeltaDir = 1.0f;
    Engine::Ref<PlayerSetup> _playerSetup;
    std::vector<Listener> _dragListeners;
    bool _dragInitiated = false;
    bool m_Anchored = false;
};

// An extra drag surface that forwards to the look area.
class SwipeRotate_Camera_Sub : public Engine::MonoBehaviour,
                               public Engine::IBeginDragHandler,
                               public Engine::IDragHandler,
                               public Engine::IEndDragHandler {
    QV_COMPONENT(SwipeRotate_Camera_Sub)

public:
    Engine::Ref<SwipeRotate_Camera> SwipeRotate;

    void OnEnable() override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    // Forwarded too, so a drag begun here also ends at the look area.
    void OnEndDrag(Engine::PointerEventData& e) override;

private:
    SwipeRotate_Camera* Target();
};

// A look test stand-in kept in scenes; it does nothing.
class CameraLook_TEST : public Engine::MonoBehaviour {
    QV_COMPONENT(CameraLook_TEST)
};
