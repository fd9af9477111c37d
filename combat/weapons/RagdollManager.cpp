/*
 * Hands a body to physics by disabling the components that drive it and releasing its bone bodies,
 * or gives the bones back to the animator by making them kinematic again.
 */
#include "combat/weapons/RagdollManager.h"

#include "combat/ai/AIMovement.h"

void RagdollManager::SwitchToRagdoll()
{
    if (::AIMovement* brain = AIMovement.Get()) brain->SetEnabled(false);
    if (agent) agent->SetEnabled(false);
    if (animator) animator->SetEnabled(false);
    if (mainCollider) mainCollider->SetEnabled(false);
    for (auto& body : rigidbodies)
        if (body) body->SetIsKinematic(false);
}

void RagdollManager::SwitchToAnimator()
{
    if (animator) animator->SetEnabled(true);
    if (mainCollider) mainCollider->SetEnabled(true);
    for (auto& body : rigidbodies)
        if (body) body->SetIsKinematic(true);
}
