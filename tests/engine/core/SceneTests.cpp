/*
 * Loads small registered scenes and checks which objects live on, when a load takes effect and
 * what is reported along the way, then checks how events behave when listeners are removed during
 * a raise. Each scene's builder makes one object with a name of its own, so the tests ask Alive
 * for names to see which scenes are present. Ordinary and asynchronous loads complete only while
 * Frames runs, whereas LoadSceneImmediate sets the starting scene without a step.
 */
#include "support/EngineFixture.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"

using namespace Engine;

namespace {

class SceneTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SceneManager::RegisterScene(100, "TestMenu", [] { GameObject::Create("menu-object"); });
        SceneManager::RegisterScene(101, "TestGame", [] { GameObject::Create("game-object"); });
        SceneManager::RegisterScene(102, "TestMap", [] { GameObject::Create("map-object"); });
    }
    // Searches every live object by name, so a test needs no pointer that a scene change could
    // leave stale.
    static bool Alive(const char* name)
    {
        for (GameObject* go : Runtime::AllObjects()) {
            if (go->name == name) return true;
        }
        return false;
    }
};

} // namespace

TEST_F(SceneTest, SceneLoadedIsRaisedAlsoForTheFirstScene)
{
    std::vector<std::pair<int, LoadSceneMode>> loaded;
    SceneManager::sceneLoaded.AddListener([&](Scene s, LoadSceneMode m) { loaded.emplace_back(s.buildIndex, m); });
    SceneManager::LoadSceneImmediate(100);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].first, 100);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "TestMenu");
}

TEST_F(SceneTest, SingleLoadKeepsOnlyDontDestroyOnLoadObjects)
{
    SceneManager::LoadSceneImmediate(100);
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* keeperChild = GameObject::Create("keeper-child");
    keeperChild->transform()->SetParent(keeper->transform());
    DontDestroyOnLoad(keeperChild);  // keeps its whole root
    GameObject::Create("loser");

    SceneManager::LoadScene(101);
    EXPECT_TRUE(Alive("loser")) << "a load takes effect at the end of the frame";
    Frames(1);
    EXPECT_FALSE(Alive("loser"));
    EXPECT_FALSE(Alive("menu-object"));
    EXPECT_TRUE(Alive("keeper"));
    EXPECT_TRUE(Alive("keeper-child"));
    EXPECT_TRUE(Alive("game-object"));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 101);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene)
{
    SceneManager::LoadSceneImmediate(101);
    SceneManager::LoadScene(102, LoadSceneMode::Additive);
    Frames(1);
    EXPECT_TRUE(Alive("game-object"));
    EXPECT_TRUE(Alive("map-object"));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 101);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // The object made by the builder must belong to the scene being loaded, although the other
    // scene stays the active one.
    Scene map = SceneManager::GetSceneByBuildIndex(102);
    for (GameObject* go : Runtime::AllObjects()) {
        if (go->name == "map-object") {
            EXPECT_EQ(go->SceneHandle(), map.handle);
        }
    }
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndHoldsUntilActivationIsAllowed)
{
    SceneManager::LoadSceneImmediate(100);
    auto op = SceneManager::LoadSceneAsync(101);
    ASSERT_NE(op, nullptr);
    // Set before the first frame, so the load cannot activate before the hold is in place.
    op->allowSceneActivation = false;
    Time::SetTimeScale(0.0f);  // loading screens pause the game; loads go on
    float last = op->progress();
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    // The held load stops at 0.9, and the last tenth comes only with activation. Until then the
    // old scene's objects stay alive.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(Alive("menu-object"));
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(Alive("game-object"));
    EXPECT_FALSE(Alive("menu-object"));
}

TEST_F(SceneTest, UnknownSceneIndexIsReportedAndIgnored)
{
    SceneManager::LoadSceneImmediate(100);
    SceneManager::LoadScene(999);
    // The asynchronous form can show failure through a null result, while the plain call above
    // returns nothing to check and leaves its trace in the log.
    EXPECT_EQ(SceneManager::LoadSceneAsync(999), nullptr);
    Frames(1);
    EXPECT_TRUE(LogContains("999"));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 100);
}

namespace {
class Survivor : public MonoBehaviour {
    QV_COMPONENT(Survivor)
public:
    static inline Ref<Survivor> Instance;
    void Awake() override
    {
        // A handle to a destroyed object reads null, so a later Survivor can take the place
        // without anyone having cleared it.
        if (!Instance) Instance = this;  // the first live one wins
    }
};
} // namespace

TEST_F(SceneTest, SingletonHandleReadsNullOnceItsObjectIsGone)
{
    SceneManager::LoadSceneImmediate(100);
    GameObject::Create("first")->AddComponent<Survivor>();
    Survivor* second = GameObject::Create("second")->AddComponent<Survivor>();
    EXPECT_NE(Survivor::Instance.Get(), second);
    SceneManager::LoadScene(101);
    Frames(1);
    EXPECT_FALSE(Survivor::Instance);
    // The handle is static and outlives this test, so it is emptied here.
    Survivor::Instance.Reset();
}

// Uses no fixture, since an Event works without the engine being stepped.
TEST(EventTest, ListenerRemovingItselfWhileRaisedIsSafe)
{
    Event<int> ev;
    std::vector<int> calls;
    // Captured by reference because the id is known only after AddListener has returned. The
    // listener reads it later, when the event is raised.
    ListenerId self = 0;
    self = ev.AddListener([&](int v) {
        calls.push_back(v);
        ev.RemoveListener(self);
    });
    ev.AddListener([&](int v) { calls.push_back(v * 10); });
    ev.Raise(1);
    ev.Raise(2);
    // The first raise writes 1, removes that listener and still reaches the second one, which
    // writes 10. The second raise finds only the latter, which writes 2 × 10 = 20.
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 20}));
}

TEST(EventTest, ListenerRemovedByAnEarlierOneIsNotCalled)
{
    Event<> ev;
    int second = 0;
    ListenerId secondId = 0;
    ev.AddListener([&] { ev.RemoveListener(secondId); });
    secondId = ev.AddListener([&] { ++second; });
    // The first listener removes the second before its turn, and that removal already counts
    // within the raise in progress.
    ev.Raise();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(ev.ListenerCount(), 1u);
}
