/*
 * Picks a fixed quarter turn by comparing box extents with one another; the mesh overload passes
 * its bounds size to the vector one.
 */
#include "core/utilities/TipOver.h"

#include "engine/render/Mesh.h"

Engine::Vector3 TipOver::CalculateTipOverRotation(const Engine::Vector3& size)
{
    // Ties fall through the strict comparisons: (1, 1, 3) has no single smallest side and gets no
    // rotation.
    if (size.x < size.y && size.x < size.z) return {0.0f, 0.0f, 90.0f};
    if (size.z < size.x && size.z < size.y) return {90.0f, 0.0f, 0.0f};
    return {0.0f, 0.0f, 0.0f};
}

Engine::Vector3 TipOver::CaculateStandingRotation(const Engine::Vector3& size)
{
    if (size.x > size.y && size.x > size.z) return {0.0f, 90.0f, 0.0f};
    if (size.y > size.x && size.y > size.z) return {90.0f, 0.0f, 0.0f};
    return {0.0f, 0.0f, 0.0f};
}

Engine::Vector3 TipOver::CalculateTipOverRotation(const Engine::Mesh* mesh)
{
    if (mesh == nullptr) return Engine::Vector3::zero();
    return CalculateTipOverRotation(mesh->bounds().size());
}
