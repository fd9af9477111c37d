/*
 * Answers fixed lookups for loot weight and kill experience, names the two AI sight layers, and
 * tests objects against the living tags, with the component test handing over to the object test.
 */
#include "core/types/Common.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>

namespace Global::Constants {

int Common::GetItemGradeSpawnRate(ItemGrade grade)
{
    // Without a default case, a number cast to ItemGrade that matches no grade falls through to
    // the final 0.
    switch (grade) {
    case ItemGrade::Common: return 100;
    case ItemGrade::Rare: return 90;
    case ItemGrade::Very_Rare: return 70;
    case ItemGrade::Legendary: return 10;
    }
    return 0;
}

int Common::GetExperiencePoint(Types::HealthType::SubHealthTypes experienceSource)
{
    using Sub = Types::HealthType::SubHealthTypes;
    switch (experienceSource) {
    case Sub::Zombie_Zombeast: return 4;
    case Sub::Zombie_Runner:
    case Sub::Zombie_Blaster:
    case Sub::Zombie_NightChaser:
    case Sub::Zombie_Glob:
        return 2;
    default:
        return 1;
    }
}

void Common::RegisterLayers()
{
    // These numbers must match the shifts in the layer masks of Common.h: 1u << 16 for the area,
    // 1u << 17 for the trigger.
    Engine::LayerMask::SetLayerName(16, std::string(AiSightAreaLayer));
    Engine::LayerMask::SetLayerName(17, std::string(AiSightTriggerLayer));
}

bool Common::Tags::CompareTagToLivingThingTags(const Engine::GameObject* object)
{
    if (object == nullptr) return false;
    for (std::string_view tag : LivingThingTags) {
        if (object->CompareTag(tag)) return true;
    }
    return false;
}

bool Common::Tags::CompareTagToLivingThingTags(const Engine::Component* object)
{
    // The null test comes first because gameObject() is called through the pointer.
    return object != nullptr && CompareTagToLivingThingTags(object->gameObject());
}

} // namespace Global::Constants
