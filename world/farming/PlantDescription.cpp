#include "world/farming/PlantDescription.h"

#include "world/time/DayTimeManager.h"

float PlantDescription::Get_Age()
{
    const DayTimeManager* clock = DayTimeManager::Instance.Get();
    const float now = clock ? clock->CurrentTime : 0.0f;
    const int today = clock && clock->WorldData ? clock->WorldData->TotalDays : 0;
    Plant_Description.Age = (now - Plant_Description.TimePlanted) / 360.0f +
                            static_cast<float>(today - Plant_Description.DayPlanted);
    return Plant_Description.Age;
}
