/*
 * Turns the release of a button into one ad request, chosen by AdTriggerType, and does nothing
 * while no AdManager exists.
 */
#include "menus/ads/ButtonAdTrigger.h"

#include "menus/ads/AdManager.h"

void UiAdTrigger::OnPointerUp(Engine::PointerEventData&) { Trigger(); }

void UiAdTrigger::Trigger()
{
    AdManager* ads = AdManager::Instance.Get();
    if (ads == nullptr) return;
    switch (AdTriggerType) {
    case AdType::Banner: ads->Show_Banner(); break;
    case AdType::Interstitial: ads->Show_Interstitial(); break;
    case AdType::Rewarded: ads->Show_Rewarded(RewardType); break;
    case AdType::None: break;
    }
}
