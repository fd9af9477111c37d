#include "ui/crosshair/CrosshairController.h"

#include "engine/core/Transform.h"

Engine::Ref<CrosshairController> CrosshairController::Instance;

void CrosshairController::Awake()
{
    if (!Instance) Instance = this;
}

void CrosshairController::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void CrosshairController::ChangeScale(float TargetScale)
{
    if (TargetScale == m_Target) return;
    m_Target = TargetScale;
    const float s = TargetScale * scaleMultiplier;
    transform()->SetLocalScale({s, s, 1.0f});
}
