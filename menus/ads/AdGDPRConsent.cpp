/*
 * Turns a press on either button into one stored answer, one event and the end of the popup. Both
 * buttons lead to Answer, which does these steps in that order.
 */
#include "menus/ads/AdGDPRConsent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Selectable.h"

using namespace Engine;

void AdGDPRConsent::Awake()
{
    // The listeners look the popup up through this reference and do nothing once it is gone.
    Ref<AdGDPRConsent> self = this;
    if (Button* accept = AcceptButton.Get()) {
        accept->onClick.AddListener([self] {
            if (AdGDPRConsent* c = self.Get()) c->AcceptDataCollect();
        }, this);
    }
    if (Button* decline = DeclineButton.Get()) {
        decline->onClick.AddListener([self] {
            if (AdGDPRConsent* c = self.Get()) c->DeclineDataCollect();
        }, this);
    }
}

void AdGDPRConsent::AcceptDataCollect() { Answer(true); }

void AdGDPRConsent::DeclineDataCollect() { Answer(false); }

void AdGDPRConsent::Answer(bool accept)
{
    // A second press in the same frame, before the popup is gone, is not a second answer.
    if (m_Answered) return;
    m_Answered = true;
    // AdManager reads this value back on later runs: 1 is accepted, 0 declined.
    PlayerPrefs::SetInt(PlayerPrefsID_AcceptDataCollect, accept ? 1 : 0);
    OnAcceptDataCollection.Raise(accept);
    Close();
}

// Called without an answer, it stores nothing, so the question can come up again.
void AdGDPRConsent::Close() { Destroy(gameObject()); }
