/*
 * Maintains the static list of beds, adding each one in Awake and dropping destroyed ones in
 * Start.
 */
#include "world/building/Interactable_Bed.h"

#include <algorithm>

std::vector<Engine::Ref<Interactable_Bed>> Interactable_Bed::AllBeds;

void Interactable_Bed::Awake()
{
    _listenerType = ListenerType::Bed;
    const bool listed =
        std::any_of(AllBeds.begin(), AllBeds.end(), [this](const auto& bed) { return bed.Get() == this; });
    if (!listed) AllBeds.emplace_back(this);
}

void Interactable_Bed::Start()
{
    Awake();
    // Walks backwards, so erasing an entry does not move those still to be checked.
    for (std::size_t i = AllBeds.size(); i-- > 0;) {
        if (!AllBeds[i]) AllBeds.erase(AllBeds.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
