/*
 * Sets up level-of-detail groups on the patches directly under a terrain root, taking each patch's
 * children as its levels, and can refit the bounds of groups already there.
 */
#include "world/terrain_tool/TerrainLodGroups.h"

#include "core/common/Debugging.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

namespace TerrainLodGroups {

namespace {
constexpr int Entries = 3;
}

void Apply(Engine::GameObject* root, int levelCount)
{
    if (!root) return;
    if (levelCount > Entries) {
        Global::Debugging::Print(Global::Debugging::MessageLevel::Warning, "Terrain levels of detail",
                                 fmt::format("{} levels asked; a group holds at most {}.", levelCount, Entries));
        // The clamp also keeps l inside the elements of lods below.
        levelCount = Entries;
    }
    Engine::Transform* rootTransform = root->transform();
    for (std::size_t i = 0; i < rootTransform->childCount(); ++i) {
        Engine::Transform* patch = rootTransform->GetChild(i);
        auto* group = patch->gameObject()->GetComponent<Engine::LODGroup>();
        if (!group) group = patch->gameObject()->AddComponent<Engine::LODGroup>();
        // Built anew for each patch, so nothing carries over from the patch before and entries
        // without a level stay default.
        std::vector<Engine::LOD> lods(static_cast<std::size_t>(Entries));
        for (int l = 0; l < levelCount; ++l) {
            Engine::LOD& lod = lods[static_cast<std::size_t>(l)];
            // The heights fall with the level, 1/3, 1/4, 1/5, so a patch's children have to stand
            // in order from finest to coarsest.
            lod.screenRelativeTransitionHeight = 1.0f / static_cast<float>(l + 3);
            if (static_cast<std::size_t>(l) < patch->childCount()) {
                // A child without a renderer, like a missing child, leaves the entry with its
                // height but nothing to draw.
                if (auto* renderer = patch->GetChild(static_cast<std::size_t>(l))->gameObject()->GetComponent<Engine::Renderer>())
                    lod.renderers.emplace_back(renderer);
            }
        }
        group->SetLODs(std::move(lods));
        group->RecalculateBounds();
    }
}

void RecalculateBounds(Engine::GameObject* root)
{
    if (!root) return;
    for (std::size_t i = 0; i < root->transform()->childCount(); ++i) {
        // Patches without a group are passed over; unlike Apply, this adds none.
        if (auto* group = root->transform()->GetChild(i)->gameObject()->GetComponent<Engine::LODGroup>())
            group->RecalculateBounds();
    }
}

} // namespace TerrainLodGroups
