/*
 * Defines the push strengths of hits and the kinds of vault, each with a name table for text
 * output.
 */
#pragma once

#include "core/types/EnumText.h"

#include <cstdint>

namespace Global::Types {

class MovementType {
public:
    MovementType() = delete;

    // Push strength of a hit.
    enum class KnockBack : std::int32_t {
        // Values rise with strength, so they can be compared by order: Light at 1 is below Hard at
        // 3.
        None = 0,
        Light = 1,
        Medium = 2,
        Hard = 3,
    };

    // Zero is Vault_High, so no member here stands for the absence of a vault.
    enum class Vault : std::int32_t {
        Vault_High = 0,
        Vault_Low1 = 1,
    };
};

template <>
struct EnumTable<MovementType::KnockBack> {
    using E = MovementType::KnockBack;
    static constexpr std::array members{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Light, std::string_view("Light")},
        std::pair{E::Medium, std::string_view("Medium")},
        std::pair{E::Hard, std::string_view("Hard")},
    };
};

template <>
struct EnumTable<MovementType::Vault> {
    using E = MovementType::Vault;
    static constexpr std::array members{
        std::pair{E::Vault_High, std::string_view("Vault_High")},
        std::pair{E::Vault_Low1, std::string_view("Vault_Low1")},
    };
};

} // namespace Global::Types
