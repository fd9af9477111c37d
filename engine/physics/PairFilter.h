#pragma once

namespace Engine {

class Collider;

// A rule of the game's own on top of the layer matrix and ignored pairs: false keeps two colliders
// apart (no contacts, no trigger calls). Asked when their bounds come to overlap and at every step
// for pairs that met; what the rule reads of a collider is read again when the collider is rebuilt
// (a shape change, switched off and on). Null (the default) lets every pair meet; Physics::Reset
// clears it with the other settings.
using PhysicsPairFilter = bool (*)(const Collider& a, const Collider& b);
void SetPhysicsPairFilter(PhysicsPairFilter filter);

} // namespace Engine
