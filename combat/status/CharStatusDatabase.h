#pragma once

#include "combat/status/CharStatus.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

class CharStatusEffectExecutors;

// The scene's status definitions and trigger chances. The first one created is Instance.
class CharStatusDatabase : public Engine::MonoBehaviour {
    QV_COMPONENT(CharStatusDatabase)

public:
    using CharStatusType = CharStatus::CharStatusType;

    static Engine::Ref<CharStatusDatabase> Instance;

    std::vector<std::shared_ptr<CharStatus>> Status;

    void Awake() override;
    void OnDestroy() override;

    // A fresh copy of the last definition of the type; none without one.
    std::shared_ptr<CharStatus> GetCharStatusInfo(CharStatusType Status) const;
    // The chance times the multiplier, rounded half to even, against a 0..99 draw.
    bool TriggerStatus(CharStatusType StatusType, float ChanceMultiplier) const;
    static int StatusChance(CharStatusType StatusType);
    static std::shared_ptr<CharStatusEffectExecutors> GetStatusInstance(std::shared_ptr<CharStatus> Status);
};
