/*
 * Pins down whom GameEvent::Raise calls, and in what order, when listeners come and go, even in
 * the middle of a raise. Listeners made by the fixture write their names into `calls`, so each
 * outcome is a plain list to compare. They register by being enabled, while some tests also call
 * the event's register and unregister methods directly.
 */
#include "support/EngineFixture.h"

#include "core/common/GameEvent.h"
#include "core/common/GameEventListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class GameEventTest : public TestSupport::EngineFixture {
protected:
    // A listener component named `name` on its own object, bound to the event, whose response
    // notes its name and then runs `also`.
    GameEventListener* MakeListener(const std::string& name, std::function<void()> also = {})
    {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        // On an active object the component would be enabled as soon as it was added, before it
        // had an event to register with. Switching the object on at the end registers it fully set
        // up.
        go->SetActive(false);
        auto* listener = go->AddComponent<GameEventListener>();
        listener->gameEvent = gameEvent;
        // The name and `also` are held by value and outlive this call. What `also` itself refers
        // to in the test must still exist whenever the event is raised.
        listener->response.AddListener([this, name, also = std::move(also)] {
            calls.push_back(name);
            if (also) also();
        });
        go->SetActive(true);
        return listener;
    }

    std::shared_ptr<GameEvent> gameEvent = std::make_shared<GameEvent>();
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(GameEventTest, Raise_CallsListenersInRegistrationOrder)
{
    MakeListener("A");
    MakeListener("B");
    MakeListener("C");
    gameEvent->Raise();
    EXPECT_EQ(calls, (Calls{"A", "B", "C"}));
}

TEST_F(GameEventTest, Raise_ReachesEveryListenerWhenOneUnregistersItself)
{
    struct Case {
        std::string selfRemover;
        Calls secondRaise;
    };
    const Case cases[] = {{"A", {"B", "C"}}, {"B", {"A", "C"}}, {"C", {"A", "B"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selfRemover);
        // A new event for each case: listeners from the case before stay bound to the old one,
        // which is not raised again.
        gameEvent = std::make_shared<GameEvent>();
        calls.clear();
        std::map<std::string, GameEventListener*> byName;
        for (const std::string name : {"A", "B", "C"}) {
            byName[name] = MakeListener(name, [&, name] {
                // Looks the pointer up when the event is raised, because the map entry is filled
                // only after MakeListener returns.
                if (name == c.selfRemover) gameEvent->UnregisterListener(byName[name]);
            });
        }
        // When A removes itself from the front, B moves into its place. A pass that simply stepped
        // on to the next index would miss B.
        gameEvent->Raise();
        EXPECT_EQ(calls, (Calls{"A", "B", "C"}));
        calls.clear();
        gameEvent->Raise();
        EXPECT_EQ(calls, c.secondRaise);
    }
}

TEST_F(GameEventTest, Raise_SkipsALaterListenerAnotherOneUnregistered)
{
    GameEventListener* b = nullptr;
    // `b` is still null here. It is captured by reference and set before the raise, so the
    // response sees the real listener.
    MakeListener("A", [&] { gameEvent->UnregisterListener(b); });
    b = MakeListener("B");
    MakeListener("C");
    gameEvent->Raise();
    EXPECT_EQ(calls, (Calls{"A", "C"}));
}

TEST_F(GameEventTest, Raise_CallsAListenerRegisteredDuringTheRaise)
{
    GameEventListener* late = nullptr;
    MakeListener("A", [&] {
        // A newcomer goes to the end of the list and is reached in the same pass. The check makes
        // A add it once, however often A is called.
        if (!late) late = MakeListener("Late");
    });
    MakeListener("B");
    gameEvent->Raise();
    EXPECT_EQ(calls, (Calls{"A", "B", "Late"}));
}

TEST_F(GameEventTest, Raise_CallsAListenerRegisteredTwiceTwice)
{
    GameEventListener* a = MakeListener("A");
    // MakeListener has registered it already. Registering does not look for duplicates, so the
    // second entry brings a second call.
    gameEvent->RegisterListener(a);
    gameEvent->Raise();
    EXPECT_EQ(calls, (Calls{"A", "A"}));
}

TEST_F(GameEventTest, NestedRaise_KeepsBothPassesInStep)
{
    bool nested = false;
    GameEventListener* a = nullptr;
    a = MakeListener("A", [&] {
        if (nested) return;
        nested = true;
        // Removing A during its own call moves B and C forward, and the outer pass has to step
        // back by one to find them. Each pass needs a position of its own, or the inner one would
        // use up the outer one's B and C.
        gameEvent->UnregisterListener(a);
        gameEvent->Raise();
    });
    MakeListener("B");
    MakeListener("C");
    gameEvent->Raise();
    // The inner raise runs B, C; the outer one then goes on with B, C.
    EXPECT_EQ(calls, (Calls{"A", "B", "C", "B", "C"}));
}

TEST_F(GameEventTest, Listener_IsRegisteredOnlyWhileEnabled)
{
    GameEventListener* a = MakeListener("A");
    MakeListener("B");
    a->SetEnabled(false);
    gameEvent->Raise();
    EXPECT_EQ(calls, (Calls{"B"}));
    EXPECT_EQ(gameEvent->ListenerCount(), 1u);

    a->SetEnabled(true);
    calls.clear();
    gameEvent->Raise();
    // Enabling registers afresh at the end, so A has lost its place before B.
    EXPECT_EQ(calls, (Calls{"B", "A"}));

    Engine::Destroy(a->gameObject());
    // Destruction takes effect with the next frame, and that is when the listener leaves the
    // event.
    Frames(1);
    calls.clear();
    gameEvent->Raise();
    EXPECT_EQ(calls, (Calls{"B"}));
    EXPECT_EQ(gameEvent->ListenerCount(), 1u);
}

TEST_F(GameEventTest, ListenerWithoutEvent_DoesNothing)
{
    // The object is active from the start and has no event, so enabling, disabling and destroying
    // all run with a null one.
    Engine::GameObject* go = Engine::GameObject::Create("Unbound");
    auto* listener = go->AddComponent<GameEventListener>();
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    Engine::Destroy(go);
    EXPECT_NO_FATAL_FAILURE(Frames(1));
}

TEST_F(GameEventTest, ClonedEvent_StartsWithoutListeners)
{
    MakeListener("A");
    const auto clone = Engine::InstantiateAsset(gameEvent);
    ASSERT_NE(clone, nullptr);
    // The clone gets an empty list of its own, so raising it does not reach the listeners of the
    // event it was copied from.
    EXPECT_EQ(clone->ListenerCount(), 0u);
    clone->Raise();
    EXPECT_TRUE(calls.empty());
}

} // namespace
