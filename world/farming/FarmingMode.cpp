#include "world/farming/FarmingMode.h"

Engine::Ref<FarmingMode> FarmingMode::Instance;

void FarmingMode::Awake()
{
    if (!Instance) Instance = this;
}
