/*
 * Defines the sound cues of guns and melee weapons and the names they print as.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class SoundEffectType {
public:
    SoundEffectType() = delete;

    // Both enumerations here start at 0 with a real cue, so a zero-initialised value means Shoot
    // or Miss and not silence.
    enum class GunSoundEffect : std::int32_t {
        Shoot = 0,
        DryShoot = 1,
        Reload = 2,
    };

    enum class MeleeSoundEffect : std::int32_t {
        Miss = 0,
        Flesh = 1,
        Destroyable = 2,
    };
};

template <>
struct EnumTable<SoundEffectType::GunSoundEffect> {
    using E = SoundEffectType::GunSoundEffect;
    static constexpr std::array members{
        std::pair{E::Shoot, std::string_view("Shoot")},
        std::pair{E::DryShoot, std::string_view("DryShoot")},
        std::pair{E::Reload, std::string_view("Reload")},
    };
};

template <>
struct EnumTable<SoundEffectType::MeleeSoundEffect> {
    using E = SoundEffectType::MeleeSoundEffect;
    // Destroyable is also a member name in HealthTypes, where it is 5000; the 2 here belongs to
    // this enumeration alone.
    static constexpr std::array members{
        std::pair{E::Miss, std::string_view("Miss")},
        std::pair{E::Flesh, std::string_view("Flesh")},
        std::pair{E::Destroyable, std::string_view("Destroyable")},
    };
};

} // namespace Global::Types
