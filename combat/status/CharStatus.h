#pragma once

#include "core/types/CharStatusTypes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

// One status definition; every use works on its own copy.
class CharStatus {
public:
    using CharStatusType = Global::Types::CharStatusTypes::CharStatusType;
    using CharStatusImpact = Global::Types::CharStatusTypes::CharStatusImpact;
    using CharStatusIntensity = Global::Types::CharStatusTypes::CharStatusIntensity;
    using CharStatusEffect = Global::Types::CharStatusTypes::CharStatusEffect;

    std::string Nickname;
    CharStatusType StatusType = CharStatusType::None;
    CharStatusImpact StatusImpact = CharStatusImpact::Negative;
    std::shared_ptr<Engine::Sprite> IconSprite;
    bool IsStackable = false;
    float TriggerLoopDelay = 1.0f;
    std::string Description;
    std::string TreatmentInfo;
    CharStatusIntensity EffectIntensity = CharStatusIntensity::Low;
    std::vector<CharStatusEffect> LowStatusEffects;
    std::vector<CharStatusEffect> MediumStatusEffects;
    std::vector<CharStatusEffect> HighStatusEffects;
    int ArgInt1 = 0;
    int ArgInt2 = 0;
    int ArgInt3 = 0;
    // The sprite's resource path, as the table names it.
    std::string IconPath;

    const std::vector<CharStatusEffect>& EffectsAt(CharStatusIntensity intensity) const;
};

// The status table under data/. Problems are reported with the file and the entry; a
// definition with a problem is left out.
namespace CharStatusFile {

std::filesystem::path GameStatusFile();
std::vector<std::shared_ptr<CharStatus>> Load(const std::filesystem::path& file);

} // namespace CharStatusFile
