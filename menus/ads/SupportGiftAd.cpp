/*
 * Keeps the gift count in PlayerPrefs and mirrors it to a text.
 */
#include "menus/ads/SupportGiftAd.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include <string>

using namespace Engine;

Ref<SupportGiftAd> SupportGiftAd::Instance;

void SupportGiftAd::Start()
{
    Instance = this;
    if (!PlayerPrefs::HasKey(CounterKey)) return;   // the designer's text stays
    _counter = PlayerPrefs::GetInt(CounterKey, 0);
    ShowCount();
}

void SupportGiftAd::OnDestroy()
{
    // An instance that has since taken the slot is left in place.
    if (Instance.Get() == this) Instance.Reset();
}

void SupportGiftAd::AddCounter()
{
    // Counts from the stored value: no key gives 1, a stored 4 gives 5.
    const int count = PlayerPrefs::HasKey(CounterKey) ? PlayerPrefs::GetInt(CounterKey, 0) + 1 : 1;
    PlayerPrefs::SetInt(CounterKey, count);
    _counter = count;
    ShowCount();
}

void SupportGiftAd::ShowCount()
{
    if (Text* text = SupportGiftCounter.Get()) text->text = std::to_string(_counter);
}
