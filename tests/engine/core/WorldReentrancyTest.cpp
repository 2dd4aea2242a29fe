#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using tavrin::test::HeadlessWorld;

namespace {

std::vector<std::string> events;

// Records its hooks as "<object>.<hook>" and runs an optional action from each.
class Probe : public Behaviour {
public:
    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

private:
    void Run(const char* hook, const std::function<void(Probe&)>& action)
    {
        events.push_back(name() + "." + hook);
        if (action) action(*this);
    }
};

using Events = std::vector<std::string>;

class WorldReentrancyTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    Events Take() { return std::exchange(events, {}); }
    // Only the OnDisable and OnDestroy events.
    Events TakeTeardown()
    {
        Events all = Take();
        std::erase_if(all, [](const std::string& e) {
            return !e.ends_with(".OnDisable") && !e.ends_with(".OnDestroy");
        });
        return all;
    }
    static bool Has(const Events& list, const std::string& event)
    {
        return std::find(list.begin(), list.end(), event) != list.end();
    }
    HeadlessWorld headless;
};

// Counts live instances, so a test can see a routine's frame being released.
struct Alive {
    explicit Alive(int& count) : count(count) { ++count; }
    ~Alive() { --count; }
    int& count;
};

}  // namespace

TEST_F(WorldReentrancyTest, ParentAndChildDestroyedInTheSameFrameInEitherOrder)
{
    for (bool parentFirst : {true, false}) {
        SCOPED_TRACE(parentFirst);
        GameObject& parent = headless.Create("Parent");
        GameObject& child = headless.Create("Child", &parent.transform());
        child.AddComponent<Probe>();
        Ref<GameObject> childRef(&child);
        size_t before = headless.world().objectCount();
        if (parentFirst) {
            Object::Destroy(&parent);
            Object::Destroy(&child);
        } else {
            Object::Destroy(&child);
            Object::Destroy(&parent);
        }
        Take();
        headless.Step();
        EXPECT_EQ(TakeTeardown(), (Events{"Child.OnDisable", "Child.OnDestroy"}));
        EXPECT_FALSE(childRef);
        EXPECT_EQ(headless.world().objectCount(), before - 2);
    }
}

TEST_F(WorldReentrancyTest, ComponentDestroyedFromOnDestroyOfItsDyingObject)
{
    GameObject& box = headless.Create("Box");
    Probe& first = box.AddComponent<Probe>();
    Probe& second = box.AddComponent<Probe>();
    first.onDestroy = [&second](Probe&) { Object::Destroy(&second); };
    Object::Destroy(&box);
    Take();
    headless.Step();
    EXPECT_EQ(TakeTeardown(), (Events{"Box.OnDisable", "Box.OnDisable", "Box.OnDestroy", "Box.OnDestroy"}));
    headless.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(WorldReentrancyTest, WhatTeardownHooksAttachToADyingObjectGoesWithIt)
{
    // OnDestroy creates a ticking child under the dying object, OnDisable adds a ticking behaviour to
    // it, and OnDestroy activates an inactive child: none of them may outlive the object half-hooked.
    GameObject& box = headless.Create("Box");
    GameObject& hidden = headless.Create("Hidden", &box.transform());
    hidden.SetActive(false);
    hidden.AddComponent<Probe>();
    Probe& probe = box.AddComponent<Probe>();
    probe.onDisable = [](Probe& self) { self.gameObject().AddComponent<Probe>(); };
    probe.onDestroy = [&hidden](Probe& self) {
        GameObject& late = self.gameObject().world().CreateGameObject("Late", &self.transform());
        late.AddComponent<Probe>();
        hidden.SetActive(true);
    };
    size_t before = headless.world().objectCount();
    Object::Destroy(&box);
    Take();
    headless.Step();
    Events teardown = Take();
    // The behaviour added by OnDisable on a dying object is never woken.
    EXPECT_EQ(std::count(teardown.begin(), teardown.end(), "Box.Awake"), 0);
    EXPECT_FALSE(Has(teardown, "Hidden.Awake"));
    // The child created by OnDestroy was woken, so it is also disabled and destroyed.
    EXPECT_TRUE(Has(teardown, "Late.Awake"));
    EXPECT_TRUE(Has(teardown, "Late.OnDisable"));
    EXPECT_TRUE(Has(teardown, "Late.OnDestroy"));
    EXPECT_EQ(headless.world().objectCount(), before - 2);
    headless.Step(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(WorldReentrancyTest, ReparentingOutOfADyingSubtree)
{
    // Moved out during the frame, before the teardown: the child survives and stays usable.
    GameObject& parent = headless.Create("Parent");
    GameObject& saved = headless.Create("Saved", &parent.transform());
    saved.AddComponent<Probe>();
    Object::Destroy(&parent);
    saved.transform().SetParent(nullptr);
    headless.Step();
    EXPECT_NE(headless.Find("Saved"), nullptr);
    Take();
    headless.Step();
    EXPECT_EQ(Take(), (Events{"Saved.Update"}));

    // Moved out by the parent's own OnDestroy, after the child already had its OnDestroy: it goes too,
    // rather than staying behind as an object whose behaviours are dead and that cannot be destroyed.
    GameObject& doomed = headless.Create("Doomed");
    GameObject& late = headless.Create("Late", &doomed.transform());
    late.AddComponent<Probe>();
    doomed.AddComponent<Probe>().onDestroy = [&late](Probe&) { late.transform().SetParent(nullptr); };
    Ref<GameObject> lateRef(&late);
    size_t before = headless.world().objectCount();
    Object::Destroy(&doomed);
    Take();
    headless.Step();
    EXPECT_EQ(TakeTeardown(),
              (Events{"Doomed.OnDisable", "Late.OnDisable", "Doomed.OnDestroy", "Late.OnDestroy"}));
    EXPECT_FALSE(lateRef);
    EXPECT_EQ(headless.world().objectCount(), before - 2);
    for (GameObject* root : headless.world().activeScene().rootObjects()) EXPECT_NE(root->name(), "Late");
}

TEST_F(WorldReentrancyTest, BehaviourDisabledBeforeItsStartStartsWhenEnabledAgain)
{
    GameObject& box = headless.Create("Box");
    Probe& probe = box.AddComponent<Probe>();
    probe.SetEnabled(false);
    Take();
    headless.Step(3);
    EXPECT_TRUE(Take().empty());
    probe.SetEnabled(true);
    headless.Step();
    EXPECT_EQ(Take(), (Events{"Box.OnEnable", "Box.Start", "Box.Update"}));
    // Toggled off and on inside one frame before Start: Start still runs exactly once.
    Probe& other = box.AddComponent<Probe>();
    other.SetEnabled(false);
    other.SetEnabled(true);
    Take();
    headless.Step();
    Events frame = Take();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "Box.Start"), 1);
}

TEST_F(WorldReentrancyTest, ActivationHooksThatChangeActivation)
{
    // Awake of the first behaviour deactivates the object: the second is neither woken nor enabled.
    auto prefab = MakePrefab("Flip", [](GameObject& root) {
        root.AddComponent<Probe>().onAwake = [](Probe& self) { self.gameObject().SetActive(false); };
        root.AddComponent<Probe>();
    });
    GameObject& flip = headless.world().Instantiate(*prefab);
    EXPECT_EQ(Take(), (Events{"Flip(Clone).Awake"}));
    flip.GetComponents<Probe>()[0]->onAwake = nullptr;
    flip.SetActive(true);
    EXPECT_EQ(Take(), (Events{"Flip(Clone).Awake", "Flip(Clone).OnEnable", "Flip(Clone).OnEnable"}));
    headless.Step();
    Take();

    // OnEnable destroys its own object and starts a routine; the object still runs this frame.
    GameObject& host = headless.Create("Host");
    host.SetActive(false);
    int ticks = 0;
    host.AddComponent<Probe>().onEnable = [&ticks](Probe& self) {
        Object::Destroy(&self.gameObject());
        self.StartCoroutine([](int& count) -> Routine {
            for (;;) {
                ++count;
                co_await NextFrame();
            }
        }(ticks));
    };
    host.SetActive(true);
    headless.Step(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(headless.world().routineCount(), 0u);
}

TEST_F(WorldReentrancyTest, ObjectReactivatedFromItsOwnOnDisableKeepsTheRoutinesItStartsAgain)
{
    GameObject& screen = headless.Create("Screen");
    Probe& probe = screen.AddComponent<Probe>();
    int oldTicks = 0, newTicks = 0;
    auto counter = [](int& count) -> Routine {
        for (;;) {
            ++count;
            co_await NextFrame();
        }
    };
    probe.StartCoroutine(counter(oldTicks));
    bool reopen = true;
    probe.onDisable = [&reopen](Probe& self) {
        if (std::exchange(reopen, false)) self.gameObject().SetActive(true);
    };
    probe.onEnable = [&](Probe& self) { self.StartCoroutine(counter(newTicks)); };
    screen.SetActive(false);
    EXPECT_TRUE(screen.activeInHierarchy());
    EXPECT_TRUE(probe.isActiveAndEnabled());
    // The deactivation ends the routine that was running; the one started on reactivation lives on.
    EXPECT_EQ(headless.world().routineCount(), 1u);
    headless.Step(2);
    EXPECT_EQ(oldTicks, 1);
    EXPECT_EQ(newTicks, 3);
}

TEST_F(WorldReentrancyTest, RoutineThatStopsItselfRunsToItsNextWaitOnly)
{
    Probe& host = headless.Create("Host").AddComponent<Probe>();
    std::vector<std::string> trace;
    auto self = std::make_shared<Coroutine>();
    *self = host.StartCoroutine(
        [](Probe& owner, std::shared_ptr<Coroutine> me, std::vector<std::string>& out) -> Routine {
            co_await NextFrame();
            owner.StopCoroutine(*me);
            out.push_back("after stop");
            co_await NextFrame();
            out.push_back("never");
        }(host, self, trace));
    headless.Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"after stop"}));
    EXPECT_EQ(headless.world().routineCount(), 0u);
}

TEST_F(WorldReentrancyTest, StoppingARoutineInsideANestedOneReleasesBothFrames)
{
    Probe& host = headless.Create("Host").AddComponent<Probe>();
    int alive = 0;
    bool outerContinued = false;
    auto inner = [](int& count) -> Routine {
        Alive guard(count);
        co_await WaitForSeconds(10.0);
    };
    Coroutine running = host.StartCoroutine([](int& count, bool& continued, auto makeInner) -> Routine {
        Alive guard(count);
        co_await makeInner(count);
        continued = true;
    }(alive, outerContinued, inner));
    EXPECT_EQ(alive, 2);
    headless.Step(2);
    host.StopCoroutine(running);
    EXPECT_EQ(alive, 0);
    headless.StepSeconds(11.0);
    EXPECT_FALSE(outerContinued);
    EXPECT_EQ(headless.world().routineCount(), 0u);

    // The same through deactivation of the host while the inner routine waits on a condition.
    bool gate = false;
    host.StartCoroutine([](int& count, bool& open, bool& continued) -> Routine {
        Alive guard(count);
        co_await [](int& c, bool& o) -> Routine {
            Alive innerGuard(c);
            auto opened = [&o] { return o; };
            co_await WaitUntil(opened);
        }(count, open);
        continued = true;
    }(alive, gate, outerContinued));
    headless.Step();
    host.gameObject().SetActive(false);
    EXPECT_EQ(alive, 0);
    gate = true;
    host.gameObject().SetActive(true);
    headless.Step(2);
    EXPECT_FALSE(outerContinued);
}

TEST_F(WorldReentrancyTest, WaitConditionThatStopsItsOwnRoutine)
{
    Probe& host = headless.Create("Host").AddComponent<Probe>();
    bool resumed = false;
    auto stopper = [&host] {
        host.gameObject().SetActive(false);
        return true;
    };
    host.StartCoroutine([](std::function<bool()> condition, bool& flag) -> Routine {
        co_await WaitUntil(condition);
        flag = true;
    }(stopper, resumed));
    headless.Step(2);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(headless.world().routineCount(), 0u);
}

TEST_F(WorldReentrancyTest, UnloadWithPendingStartsRoutinesAndHooksThatReshapeScenes)
{
    int ticks = 0;
    auto builder = [&ticks](Scene&) {
        World& world = World::Get();
        GameObject& first = world.CreateGameObject("First");
        GameObject& second = world.CreateGameObject("Second");
        second.AddComponent<Probe>();
        Probe& probe = first.AddComponent<Probe>();
        // Started in OnEnable, so it is running before the object's Start.
        probe.onEnable = [&ticks](Probe& self) {
            self.StartCoroutine([](int& count) -> Routine {
                for (;;) {
                    ++count;
                    co_await NextFrame();
                }
            }(ticks));
        };
        // On unload, pull the next root under this one, and make the world open its survivors' scene.
        probe.onDestroy = [&second](Probe& self) {
            second.transform().SetParent(&self.transform());
            World& w = self.gameObject().world();
            w.DontDestroyOnLoad(w.CreateGameObject("Keeper"));
        };
    };
    size_t before = headless.world().objectCount();
    headless.world().BuildSceneNow("Reentrant", builder);
    EXPECT_EQ(ticks, 1);
    // The unload runs at the start of the next frame, before the scene's Starts.
    auto unload = SceneManager::UnloadSceneAsync("Reentrant");
    ASSERT_NE(unload, nullptr);
    Take();
    headless.Step();
    EXPECT_TRUE(unload->isDone());
    Events frame = Take();
    EXPECT_FALSE(Has(frame, "First.Start"));
    EXPECT_FALSE(Has(frame, "Second.Start"));
    EXPECT_TRUE(Has(frame, "First.OnDestroy"));
    EXPECT_TRUE(Has(frame, "Second.OnDestroy"));
    headless.Step(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(headless.world().routineCount(), 0u);
    EXPECT_EQ(SceneManager::GetSceneByName("Reentrant"), nullptr);
    EXPECT_NE(headless.Find("Keeper"), nullptr);
    EXPECT_EQ(headless.Find("Keeper")->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(headless.world().objectCount(), before + 1);
}

TEST_F(WorldReentrancyTest, DestroyingTheWorldHooksEverythingIncludingWhatTeardownCreates)
{
    int alive = 0;
    {
        auto owned = std::make_shared<SteppedClock>();
        SteppedClock* clock = owned.get();
        World world(owned);
        GameObject& box = world.CreateGameObject("Box");
        Probe& probe = box.AddComponent<Probe>();
        probe.StartCoroutine([](int& count) -> Routine {
            Alive guard(count);
            co_await WaitForSeconds(100.0);
        }(alive));
        // A teardown hook that creates an object which survives loads (its scene does not exist yet).
        probe.onDestroy = [](Probe& self) {
            World& w = self.gameObject().world();
            GameObject& keeper = w.CreateGameObject("Keeper");
            keeper.AddComponent<Probe>();
            w.DontDestroyOnLoad(keeper);
        };
        clock->Advance(1.0 / 60.0);
        world.RunFrame();
        EXPECT_EQ(alive, 1);
        Take();
    }
    EXPECT_EQ(alive, 0);
    Events teardown = Take();
    EXPECT_TRUE(Has(teardown, "Box.OnDestroy"));
    EXPECT_TRUE(Has(teardown, "Keeper.Awake"));
    EXPECT_TRUE(Has(teardown, "Keeper.OnDestroy"));
}

TEST_F(WorldReentrancyTest, GameAndRealClocksAcrossTimeScaleChanges)
{
    headless.Step();
    double game = Time::time(), real = Time::realtimeSinceStartup(), unscaled = Time::unscaledTime();
    Time::SetTimeScale(0.5f);
    // The scale read at the frame start holds for the whole frame.
    EXPECT_NEAR(Time::deltaTime(), HeadlessWorld::kFrame, 1e-6);
    headless.Step(60);
    EXPECT_NEAR(Time::time() - game, 0.5, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.5 * HeadlessWorld::kFrame, 1e-6);
    EXPECT_NEAR(Time::unscaledTime() - unscaled, 1.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup() - real, 1.0, 1e-6);
    Time::SetTimeScale(-3.f);
    EXPECT_EQ(Time::timeScale(), 0.f);
    game = Time::time();
    headless.Step(10);
    EXPECT_EQ(Time::time(), game);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    // A stall is capped for the game clocks, never for real time.
    Time::SetTimeScale(1.f);
    real = Time::realtimeSinceStartup();
    headless.Step(1, 5.0);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f / 3.f, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup() - real, 5.0, 1e-6);
}
