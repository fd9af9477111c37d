#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Mesh;
}

// Rotations (Euler angles in degrees) that lay an object on its side or stand it up, chosen
// from the extents of its bounds.
class TipOver : public Engine::MonoBehaviour {
    QV_COMPONENT(TipOver)
public:
    // x strictly smallest: roll 90; z strictly smallest: pitch 90; otherwise none.
    static Engine::Vector3 CalculateTipOverRotation(const Engine::Vector3& size);
    // The same on the size of the mesh's bounds; no mesh gives no rotation.
    static Engine::Vector3 CalculateTipOverRotation(const Engine::Mesh* mesh);
    // x strictly largest: yaw 90; y strictly largest: pitch 90; otherwise none.
    static Engine::Vector3 CaculateStandingRotation(const Engine::Vector3& size);
};
