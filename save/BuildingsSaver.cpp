#include "save/BuildingsSaver.h"

#include "world/building/BuildingDescription.h"

#include <algorithm>

Engine::Ref<BuildingsSaver> BuildingsSaver::Instance;

void BuildingsSaver::Awake()
{
    if (!Instance) Instance = this;
}

void BuildingsSaver::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void BuildingsSaver::Whitelist(BuildingDescription* BuildingDesc)
{
    if (BuildingDesc == nullptr || IsListed(BuildingDesc)) return;
    Buildings.emplace_back(BuildingDesc);
}

void BuildingsSaver::Blacklist(BuildingDescription* BuildingDesc)
{
    std::erase_if(Buildings, [BuildingDesc](const Engine::Ref<BuildingDescription>& b) { return b.Get() == BuildingDesc; });
}

bool BuildingsSaver::IsListed(const BuildingDescription* BuildingDesc) const
{
    return std::any_of(Buildings.begin(), Buildings.end(),
                       [BuildingDesc](const Engine::Ref<BuildingDescription>& b) { return b.Get() == BuildingDesc; });
}
