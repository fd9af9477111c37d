#pragma once

namespace Engine {
class GameObject;
}

namespace TerrainLodGroups {

// Gives every patch under root its level-of-detail group (reusing one already there): three
// entries, level l at transition height 1 / (l + 3) with the renderer of the patch's child l,
// entries from levelCount on empty. A count above three is clamped with a report.
void Apply(Engine::GameObject* root, int levelCount);
// Every patch group under root fits its bounds again.
void RecalculateBounds(Engine::GameObject* root);

} // namespace TerrainLodGroups
