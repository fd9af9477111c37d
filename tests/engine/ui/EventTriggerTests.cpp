/*
 * Counts calls in captured locals to check that an event trigger passes press and release to
 * separate listeners, and that an instantiated copy does not bring the listeners along.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/EventTrigger.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

class EventTriggerTest : public TestSupport::EngineFixture {};

TEST_F(EventTriggerTest, RaisesPressAndReleaseSeparatelyAndACopyStartsWithoutListeners)
{
    GameObject* go = GameObject::Create("Button");
    auto* trigger = go->AddComponent<EventTrigger>();
    int downs = 0;
    int ups = 0;
    trigger->onPointerDown.AddListener([&](PointerEventData&) { ++downs; });
    trigger->onPointerUp.AddListener([&](PointerEventData&) { ++ups; });
    PointerEventData e;
    // The handler interface selects what is called, so a press leaves the release count at zero.
    ExecuteEvents::Execute<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    ExecuteEvents::Execute<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    EXPECT_EQ(ups, 1);

    GameObject* copy = Instantiate(go);
    PointerEventData f;
    // Calls the copy's handler directly. Had the listener been copied or shared, downs would now
    // be 2.
    copy->GetComponent<EventTrigger>()->OnPointerDown(f);
    EXPECT_EQ(downs, 1) << "listeners belong to the original";
}

} // namespace
