#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using tavrin::test::HeadlessWorld;

namespace {

std::vector<std::string> events;

// Records every hook as "<object>.<hook>".
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override
    {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void()> onUpdate;

private:
    void Note(const char* hook) { events.push_back(name() + "." + hook); }
};

class Idle : public Behaviour {
public:
    void Awake() override { events.push_back(name() + ".Awake"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    // The events without FixedUpdate, whose count depends on the accumulated step time.
    std::vector<std::string> TakeFrameHooks()
    {
        auto all = Take();
        std::erase_if(all, [](const std::string& e) { return e.ends_with(".FixedUpdate"); });
        return all;
    }
    HeadlessWorld headless;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, ScriptedSequenceRunsHooksInEngineOrder)
{
    // A prefab with an active child and an inactive child.
    auto prefab = MakePrefab("Box", [](GameObject& root) {
        root.AddComponent<Recorder>();
        GameObject& child = root.world().CreateGameObject("Child", &root.transform());
        child.AddComponent<Recorder>();
        GameObject& hidden = root.world().CreateGameObject("Hidden", &root.transform());
        hidden.SetActive(false);
        hidden.AddComponent<Recorder>();
    });
    GameObject& box = headless.world().Instantiate(*prefab);
    box.SetName("Box");
    // Construction first, then every Awake, then every OnEnable; nothing for the inactive child.
    EXPECT_EQ(Take(), (Events{"Box(Clone).Awake", "Child.Awake", "Box(Clone).OnEnable", "Child.OnEnable"}));

    headless.Step(1, 0.02);
    EXPECT_EQ(Take(), (Events{"Box.Start", "Child.Start", "Box.FixedUpdate", "Child.FixedUpdate",
                              "Box.Update", "Child.Update", "Box.LateUpdate", "Child.LateUpdate"}));

    // First activation of the hidden child: Awake then OnEnable; Start on the next frame.
    GameObject* hidden = headless.Find("Box/Hidden");
    ASSERT_NE(hidden, nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Events{"Hidden.Awake", "Hidden.OnEnable"}));

    // Deactivating the parent disables the whole subtree; reactivating enables it without Awake.
    box.SetActive(false);
    EXPECT_EQ(Take(), (Events{"Box.OnDisable", "Child.OnDisable", "Hidden.OnDisable"}));
    headless.Step(1, 0.02);
    EXPECT_TRUE(Take().empty());
    box.SetActive(true);
    EXPECT_EQ(Take(), (Events{"Box.OnEnable", "Child.OnEnable", "Hidden.OnEnable"}));

    // Destroy mid-frame: the object still finishes this frame, then is torn down at its end.
    auto* child = headless.Find("Box/Child")->GetComponent<Recorder>();
    box.GetComponent<Recorder>()->onUpdate = [child] { Object::Destroy(&child->gameObject()); };
    headless.Step(1, 0.02);
    EXPECT_EQ(Take(),
              (Events{"Hidden.Start", "Box.FixedUpdate", "Child.FixedUpdate", "Hidden.FixedUpdate",
                      "Box.Update", "Child.Update", "Hidden.Update", "Box.LateUpdate", "Child.LateUpdate",
                      "Hidden.LateUpdate", "Child.OnDisable", "Child.OnDestroy"}));
    EXPECT_EQ(headless.Find("Box/Child"), nullptr);
}

TEST_F(LifecycleTest, InstantiatingInactiveDefersAwakeToFirstActivation)
{
    auto prefab = MakePrefab("Sleeper", [](GameObject& root) {
        root.SetActive(false);
        root.AddComponent<Recorder>();
    });
    GameObject& sleeper = headless.world().Instantiate(*prefab);
    EXPECT_TRUE(Take().empty());
    headless.Step();
    EXPECT_TRUE(Take().empty());
    sleeper.SetActive(true);
    EXPECT_EQ(Take(), (Events{"Sleeper(Clone).Awake", "Sleeper(Clone).OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakenedButNotEnabledOrStarted)
{
    auto prefab =
        MakePrefab("Off", [](GameObject& root) { root.AddComponent<Recorder>().SetEnabled(false); });
    GameObject& off = headless.world().Instantiate(*prefab);
    headless.Step(3);
    EXPECT_EQ(Take(), (Events{"Off(Clone).Awake"}));
    off.GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_EQ(Take(), (Events{"Off(Clone).OnEnable"}));
    headless.Step(1, 0.01);
    EXPECT_EQ(TakeFrameHooks(), (Events{"Off(Clone).Start", "Off(Clone).Update", "Off(Clone).LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame)
{
    GameObject& host = headless.Create("Host");
    auto& recorder = host.AddComponent<Recorder>();
    headless.Step(1, 0.01);
    Take();
    GameObject* late = nullptr;
    recorder.onUpdate = [&] {
        if (late) return;
        late = &headless.Create("Late");
        late->AddComponent<Recorder>();
    };
    headless.Step(1, 0.01);
    EXPECT_EQ(TakeFrameHooks(), (Events{"Host.Update", "Late.Awake", "Late.OnEnable", "Host.LateUpdate"}));
    headless.Step(1, 0.01);
    EXPECT_EQ(TakeFrameHooks(),
              (Events{"Late.Start", "Host.Update", "Late.Update", "Host.LateUpdate", "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime)
{
    GameObject& host = headless.Create("Host");
    host.AddComponent<Recorder>();
    headless.Step();
    auto fixedCount = [&] {
        auto all = Take();
        return std::count(all.begin(), all.end(), "Host.FixedUpdate");
    };
    fixedCount();
    headless.Step(60, 1.0 / 60.0);  // one second: 50 steps of 0.02 s
    EXPECT_EQ(fixedCount(), 50);
    Time::SetTimeScale(0.2f);
    headless.Step(60, 1.0 / 60.0);
    EXPECT_EQ(fixedCount(), 10);
    Time::SetTimeScale(0.f);
    headless.Step(60, 1.0 / 60.0);
    EXPECT_EQ(fixedCount(), 0);
    Time::SetTimeScale(1.f);
    headless.Step(1, 0.3);  // a long frame is capped at five steps
    EXPECT_EQ(fixedCount(), 5);
}

TEST_F(LifecycleTest, FixedClockStaysLevelWithGameTimeAfterSlowFrames)
{
    // Stamps the time each fixed step sees.
    class Stamper : public Behaviour {
    public:
        void FixedUpdate() override { stamps.push_back(Time::time()); }
        std::vector<double> stamps;
    };
    struct Case {
        const char* name;
        float timeScale;
        std::vector<double> frames;  // real seconds per frame
    };
    std::vector<double> hitchThenSmooth{0.3};
    hitchThenSmooth.insert(hitchThenSmooth.end(), 90, 1.0 / 60.0);
    const Case cases[] = {
        {"one 0.3 s hitch, then 60 fps", 1.f, hitchThenSmooth},
        {"hitches in a row at double speed", 2.f, {0.3, 0.25, 0.3, 1.0 / 60.0, 0.2, 1.0 / 60.0}},
        {"a stall longer than the frame limit", 1.f, {5.0, 1.0 / 30.0, 1.0 / 30.0}},
        {"slow frames while paused, then play", 0.f, {0.3, 0.3}},
    };
    const double step = Time::fixedDeltaTime();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld local;
        auto& stamper = local.Create("Host").AddComponent<Stamper>();
        local.Step(3);
        Time::SetTimeScale(c.timeScale);
        for (double dt : c.frames) {
            stamper.stamps.clear();
            local.Step(1, dt);
            const double gap = Time::time() - Time::fixedTime();
            EXPECT_GE(gap, -1e-6) << "after a frame of " << dt << " s";
            EXPECT_LT(gap, step + 1e-6) << "after a frame of " << dt << " s";
            EXPECT_LE(stamper.stamps.size(), 5u);
            if (c.timeScale == 0.f) {
                EXPECT_TRUE(stamper.stamps.empty());
            }
            for (size_t i = 1; i < stamper.stamps.size(); ++i)
                EXPECT_NEAR(stamper.stamps[i] - stamper.stamps[i - 1], step, 1e-6);
        }
        Time::SetTimeScale(1.f);
        local.Step(10);
        EXPECT_LT(Time::time() - Time::fixedTime(), step + 1e-6);
    }
}

TEST_F(LifecycleTest, HooksOfAPrefabPlacedAtAPoseSeeThatPose)
{
    // Notes the world pose each creation hook sees.
    class PoseProbe : public Behaviour {
    public:
        void Awake() override { Note(); }
        void OnEnable() override { Note(); }
        void Start() override { Note(); }
        void Note() { seen.push_back({transform().position(), transform().rotation()}); }
        std::vector<std::pair<Vector3, Quaternion>> seen;
    };
    auto prefab = MakePrefab("Crate", [](GameObject& root) {
        root.AddComponent<PoseProbe>();
        GameObject& lid = root.world().CreateGameObject("Lid", &root.transform());
        lid.transform().SetLocalPosition({0.f, 1.f, 0.f});
        lid.AddComponent<PoseProbe>();
    });
    GameObject& holder = headless.Create("Holder");
    holder.transform().SetPosition({-10.f, 0.f, 0.f});
    const Vector3 at(3.f, 0.f, 4.f);
    const Quaternion turned = Euler(0.f, 0.f, 90.f);  // the lid's local up becomes world -x

    for (Transform* parent : {static_cast<Transform*>(nullptr), &holder.transform()}) {
        SCOPED_TRACE(parent ? "under a parent" : "at the root");
        GameObject& crate = headless.world().Instantiate(*prefab, at, turned, parent);
        headless.Step();
        Transform* lid = crate.transform().Find("Lid");
        ASSERT_NE(lid, nullptr);
        for (const auto& [probe, position] :
             {std::pair{crate.GetComponent<PoseProbe>(), at},
              std::pair{lid->gameObject().GetComponent<PoseProbe>(), at + Vector3(-1.f, 0.f, 0.f)}}) {
            ASSERT_EQ(probe->seen.size(), 3u) << "Awake, OnEnable, Start";
            for (const auto& [seenPosition, seenRotation] : probe->seen) {
                EXPECT_NEAR(Distance(seenPosition, position), 0.f, 1e-4f);
                EXPECT_NEAR(Angle(seenRotation, turned), 0.f, 1e-2f);
            }
        }
        Object::Destroy(&crate);
        headless.Step();
    }
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndEndsOnlyThatCall)
{
    class Thrower : public Behaviour {
    public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    headless.Create("Bad").AddComponent<Thrower>();
    headless.Create("Good").AddComponent<Recorder>();
    headless.Step(2);
    auto all = Take();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Good.Update"), 2);
    ASSERT_EQ(headless.log().Count(LogLevel::Error), 2u);
    EXPECT_NE(headless.log().errors()[0].find("Update on 'Bad': boom"), std::string::npos);
}

TEST_F(LifecycleTest, InstanceIdsAreUniqueAndRefsReadNullAfterDestroy)
{
    GameObject& a = headless.Create("A");
    auto& recorder = a.AddComponent<Recorder>();
    Ref<Recorder> ref(&recorder);
    int firstId = a.GetInstanceID();
    EXPECT_NE(firstId, recorder.GetInstanceID());
    Object::Destroy(&a);
    EXPECT_TRUE(ref);  // destruction is deferred to the end of the frame
    headless.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    GameObject& b = headless.Create("B");
    EXPECT_GT(b.GetInstanceID(), firstId);
}

TEST_F(LifecycleTest, IdleBehavioursAreNotTicked)
{
    for (int i = 0; i < 3; ++i) headless.Create("Idle" + std::to_string(i)).AddComponent<Idle>();
    Take();
    headless.Step(5);
    EXPECT_TRUE(Take().empty());
}
