/*
 * Feeds a line renderer from a set of bound transforms. Initialize stores their starting local
 * positions as the default shape, StartAutoUpdate makes LateUpdate copy their world positions, and
 * StopAutoUpdate ends that and can restore the default.
 */
#include "combat/weapons/LineRendererController.h"

void LineRendererController::Initialize()
{
    // Runs once, because a later call would record a moved shape as the default. Callers invoke it
    // themselves since they may run before Start.
    if (_isInitialized) return;
    _isInitialized = true;
    _positions.assign(LinePointsBinding.size(), Engine::Vector3::zero());
    _defaultPositions.clear();
    for (std::size_t i = 0; i < LinePointsBinding.size(); ++i) {
        // An unbound point still takes an entry, so that index i means the same point in the three
        // lists.
        const Engine::Vector3 local = LinePointsBinding[i] ? LinePointsBinding[i]->localPosition() : Engine::Vector3::zero();
        _defaultPositions.push_back(local);
        _positions[i] = local;
    }
}

void LineRendererController::Start() { Initialize(); }

void LineRendererController::LateUpdate()
{
    Initialize();
    if (!_isActive) return;
    for (std::size_t i = 0; i < LinePointsBinding.size(); ++i)
        if (LinePointsBinding[i]) _positions[i] = LinePointsBinding[i]->position();
    if (LineRenderer) LineRenderer->SetPositions(_positions);
}

void LineRendererController::SetPointBindingParent(int PointID, Engine::Transform* Parent)
{
    if (PointID < 0 || PointID >= static_cast<int>(LinePointsBinding.size())) return;
    Engine::Transform* point = LinePointsBinding[static_cast<std::size_t>(PointID)].Get();
    if (point == nullptr) return;
    point->SetParent(Parent, false);
    // Puts the point exactly on its new parent's origin, wherever it was before.
    point->SetLocalPosition(Engine::Vector3::zero());
}

void LineRendererController::StartAutoUpdate()
{
    Initialize();
    // LateUpdate writes world positions while the default shape is local, so the renderer's space
    // has to change with the mode.
    if (LineRenderer) LineRenderer->useWorldSpace = true;
    _isActive = true;
}

void LineRendererController::StopAutoUpdate()
{
    Initialize();
    _isActive = false;
    if (LineRenderer) LineRenderer->useWorldSpace = false;
    if (DefaultOnStopUpdate) ResetLine();
}

void LineRendererController::ResetLine()
{
    Initialize();
    if (LineRenderer) LineRenderer->SetPositions(_defaultPositions);
}
