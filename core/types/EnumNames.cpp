/*
 * Hands the name tables of the listed enumerations to Engine::Text, so that its formatting can
 * print members by name. RegisterEnumNames lists the types, Register visits them one at a time,
 * and RegisterTable unpacks one table into a single engine call.
 */
#include "core/common/Debugging.h"
#include "core/types/AIType.h"
#include "core/types/AmbientType.h"
#include "core/types/CharStatusTypes.h"
#include "core/types/Common.h"
#include "core/types/DamageType.h"
#include "core/types/DifficultyType.h"
#include "core/types/EnumText.h"
#include "core/types/EquipTypes.h"
#include "core/types/HealthType.h"
#include "core/types/ItemDropType.h"
#include "core/types/ItemStorageType.h"
#include "core/types/MovementType.h"
#include "core/types/Saving.h"
#include "core/types/SoundEffectType.h"
#include "core/types/SpawnerType.h"
#include "core/types/WeatherType.h"
#include "engine/platform/Text.h"

namespace Global::Types {

namespace {

template <class E, std::size_t... I>
void RegisterTable(std::index_sequence<I...>)
{
    Engine::Text::RegisterEnumNames<E>({EnumTable<E>::members[I]...});
}

// The comma fold runs RegisterTable for the types from left to right.
template <class... E>
void Register()
{
    (RegisterTable<E>(std::make_index_sequence<EnumTable<E>::members.size()>{}), ...);
}

} // namespace

void RegisterEnumNames()
{
    // A type needs an EnumTable specialisation from one of the included headers, or this fails to
    // compile. One left out of the list still works with EnumText, which reads the table directly.
    Register<DamageType::DamageEffect, DamageType::MeleeType, DamageType::DamageFrequency, MovementType::KnockBack,
             MovementType::Vault, CharStatusTypes::CharStatusType, CharStatusTypes::CharStatusEffect,
             CharStatusTypes::CharStatusImpact, CharStatusTypes::CharStatusIntensity, AIType::Aggressiveness,
             AIType::SpawnState, AIType::RoamingMode, HealthType::HealthTypes, HealthType::SubHealthTypes,
             SpawnerType::ZombieSpawnSetDifficulty, SpawnerType::VegetationSpawnerTagType,
             SpawnerType::VegetationMainSpawnerType, ItemDropType::DropType, ItemStorageType::StorageFullType,
             SoundEffectType::GunSoundEffect, SoundEffectType::MeleeSoundEffect, AmbientType::Ambient,
             WeatherType::Season, WeatherType::Weather, DifficultyType::Difficulty, EquipTypes::EquipType,
             EquipTypes::LeftRightHand, Saving::SaveDataType, Debugging::MessageLevel,
             Constants::Common::ObjectType, Constants::Common::ItemGrade>();
}

} // namespace Global::Types
