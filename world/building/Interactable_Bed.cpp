#include "world/building/Interactable_Bed.h"

#include <algorithm>

std::vector<Engine::Ref<Interactable_Bed>> Interactable_Bed::AllBeds;

void Interactable_Bed::Awake() { AllBeds.emplace_back(this); }

void Interactable_Bed::OnDestroy()
{
    std::erase_if(AllBeds, [this](const Engine::Ref<Interactable_Bed>& bed) { return bed.Get() == this || !bed; });
}
