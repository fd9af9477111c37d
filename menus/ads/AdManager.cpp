#include "menus/ads/AdManager.h"

Engine::Ref<AdManager> AdManager::Instance;

void AdManager::Awake()
{
    if (!Instance) Instance = this;
}

void AdManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
}

void AdManager::SetupAdsBegin() { m_SetUp = true; }

void AdManager::Show_Banner() { m_Banner = true; }

void AdManager::Close_Banner() { m_Banner = false; }

bool AdManager::Show_Interstitial()
{
    m_InterstitialRequested = true;
    return false;
}

void AdManager::ShowRewardedAd(RewardType::Reward)
{
    // No ads network here: the request is counted and no reward is ever earned by itself.
    ++m_RewardedRequested;
}
