/*
 * Forwards to two registrations, for layers and enumeration names, needed before anything uses
 * them.
 */
#include "core/common/EngineSettings.h"

#include "core/types/Common.h"
#include "core/types/EnumText.h"

namespace Global {

void RegisterEngineSettings()
{
    Constants::Common::RegisterLayers();
    Types::RegisterEnumNames();
}

} // namespace Global
