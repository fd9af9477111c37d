/*
 * Holds the status definitions for the scene, hands out copies and rolls for whether a status
 * takes hold. Awake publishes the instance and loads icons, so copies taken after it carry their
 * sprite.
 */
#include "combat/status/CharStatusDatabase.h"

#include "combat/status/CharStatusEffectsHandler.h"
#include "core/common/Debugging.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture2D.h"

Engine::Ref<CharStatusDatabase> CharStatusDatabase::Instance;

void CharStatusDatabase::Awake()
{
    if (!Instance) Instance = this;
    for (const auto& status : Status) {
        // Loads only where no sprite is set and the path exists; otherwise the icon stays empty.
        if (status && !status->IconSprite && !status->IconPath.empty() && Engine::Resources::Exists(status->IconPath))
            status->IconSprite = Engine::Resources::Load<Engine::Sprite>(status->IconPath);
    }
}

void CharStatusDatabase::OnDestroy()
{
    // A second database being destroyed must not clear the first one's registration.
    if (Instance.Get() == this) Instance.Reset();
}

std::shared_ptr<CharStatus> CharStatusDatabase::GetCharStatusInfo(CharStatusType type) const
{
    // Searched from the back, so a later definition overrides an earlier one of its type. The copy
    // lets a caller change the intensity without touching the table; the sprite itself stays
    // shared.
    for (auto it = Status.rbegin(); it != Status.rend(); ++it) {
        if (*it && (*it)->StatusType == type) return std::make_shared<CharStatus>(**it);
    }
    return nullptr;
}

bool CharStatusDatabase::TriggerStatus(CharStatusType StatusType, float ChanceMultiplier) const
{
    // Bleeding at 5 with multiplier 1.5 gives 7.5, rounded to 8, so the draws 0 to 7 succeed. A
    // chance of 0 can never succeed, and 100 always does.
    const int chance = Engine::Mathf::RoundToInt(static_cast<float>(StatusChance(StatusType)) * ChanceMultiplier);
    return Engine::Random::Range(0, 100) < chance;
}

int CharStatusDatabase::StatusChance(CharStatusType StatusType)
{
    using T = CharStatusType;
    switch (StatusType) {
    case T::None: return 0;
    case T::Bleeding: return 5;
    case T::Infection: return 5;
    case T::BrokenLeg: return 0;
    case T::BrokenArm: return 0;
    case T::Nausea:
    case T::Burning:
    case T::Wet:
    case T::Freezing:
    case T::Starving:
    case T::Dehydrated:
    case T::NoAir: return 100;
    default: break;
    }
    // A type without a case is logged and gets chance 0, so a new status needs an entry above.
    Global::Debugging::Print(Global::Debugging::MessageLevel::Error, "Can't get status trigger chance",
                             "Status [" + EnumText(StatusType) + "] not handled");
    return 0;
}

std::shared_ptr<CharStatusEffectExecutors> CharStatusDatabase::GetStatusInstance(std::shared_ptr<CharStatus> Status)
{
    return std::make_shared<CharStatusEffectExecutors>(std::move(Status));
}
