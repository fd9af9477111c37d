/*
 * Declares the component that switches a body between animation and physics, and a holder for
 * references to its bone objects.
 */
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

class AIMovement;

// Switches an AI body between animated and physical.
class RagdollManager : public Engine::MonoBehaviour {
    QV_COMPONENT(RagdollManager)

public:
    // Kinematic while the animator poses the body and released for the ragdoll; empty entries are
    // skipped.
    std::vector<Engine::Ref<Engine::Rigidbody>> rigidbodies;
    Engine::Ref<Engine::Animator> animator;
    // Stands for the whole body while it is animated, and is disabled while the ragdoll is active.
    Engine::Ref<Engine::Collider> mainCollider;
    // The member has the same name as its type and hides it inside the class, so the type needs
    // the leading ::.
    Engine::Ref<::AIMovement> AIMovement;
    Engine::Ref<Engine::NavMeshAgent> agent;

    void SwitchToRagdoll();
    void SwitchToAnimator();
};

// The bones of a ragdoll, by name.
class RagdollParts : public Engine::MonoBehaviour {
    QV_COMPONENT(RagdollParts)

public:
    Engine::Ref<Engine::GameObject> Head, MiddleSpine, Pelvic, Shoulder_Right, Shoulder_Left, Elbow_Right, Elbow_Left,
        Hand_Right, Hand_Left, Leg_Right, Leg_Left, Knee_Right, Knee_Left, Foot_Right, Foot_Left;
};
