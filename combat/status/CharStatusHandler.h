#pragma once

#include "combat/status/CharStatus.h"
#include "combat/status/CharStatusEffectsHandler.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class CharacterSetupBase;
class UiCharStatusDisplay;

// A character's status API: add at an intensity, remove one or a list, ask, clear. It keeps the
// head-up icons in step and leaves the effects to the character's effects handler.
class CharStatusHandler : public Engine::MonoBehaviour {
    QV_COMPONENT(CharStatusHandler)

public:
    using CharStatusType = CharStatus::CharStatusType;
    using CharStatusEffect = CharStatus::CharStatusEffect;
    using CharStatusIntensity = CharStatus::CharStatusIntensity;

    Engine::Ref<CharacterSetupBase> CharacterSetup;
    Engine::Ref<UiCharStatusDisplay> _statusEffectDisplay;

    void Initialize(CharacterSetupBase* Setup, UiCharStatusDisplay* StatusEffectDisp);
    void AddCharacterStatus(CharStatusType StatusType, CharStatusIntensity StatusIntensity);
    void RemoveStatus(CharStatusType StatusType);
    void RemoveStatus(const std::vector<CharStatusType>& StatusTypes);
    void ClearStatus();
    bool HasStatus(CharStatusType StatusType) const;
    bool HasStatus(CharStatusType StatusType, ExecutorPtr& Status) const;
    bool HasStatusEffect(CharStatusEffect Effect) const;
    // The live list; empty for a character without an effects handler.
    const std::vector<ExecutorPtr>& GetActiveStatus() const;

    bool IsInitialized() const { return m_Initialized; }

private:
    CharStatusEffectsHandler* Effects() const;
    // Reports a missing database once per handler.
    void ReportMissing(const char* what);

    bool m_Initialized = false;
    bool m_ReportedDatabase = false;
    bool m_ReportedDisplay = false;
};
