/*
 * Ties an ad to a component's lifetime: enabling it asks AdManager for the ad chosen by ShowType,
 * and AdTrigger decides whether disabling or destroying it closes the banner.
 */
#include "menus/ads/ScreenAdTrigger.h"

#include "menus/ads/AdManager.h"

void UIAdTrigger::OnEnable() { ShowAd(); }

void UIAdTrigger::OnDisable()
{
    // With EnableAndDestroy the banner stays through a disable, and the next enable asks for it
    // again.
    if (AdTrigger == AdTriggerType::EnableAndDisable) HideAd();
}

void UIAdTrigger::OnDestroy()
{
    if (AdTrigger == AdTriggerType::EnableAndDestroy) HideAd();
}

void UIAdTrigger::ShowAd()
{
    AdManager* ads = AdManager::Instance.Get();
    if (ads == nullptr) return;
    switch (ShowType) {
    case AdToShow::Banner: ads->Show_Banner(); break;
    case AdToShow::Interstitial: ads->Show_Interstitial(); break;
    case AdToShow::BannerOrInterstitial: ads->Show_Banner_Or_Interstitial(); break;
    case AdToShow::None: break;
    }
}

void UIAdTrigger::HideAd()
{
    AdManager* ads = AdManager::Instance.Get();
    if (ads == nullptr) return;
    // Also after an interstitial was shown instead: closing a missing banner does nothing.
    if (ShowType == AdToShow::Banner || ShowType == AdToShow::BannerOrInterstitial) ads->Close_Banner();
}
