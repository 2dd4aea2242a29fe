#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Transform;

// A per-world engine service (physics, navigation, tweens, UI input, rendering), created on first
// use by World::Subsystem<T>() and destroyed after every scene object, so components may reach it
// from OnDisable and OnDestroy.
class WorldSubsystem {
public:
    virtual ~WorldSubsystem() = default;
};

namespace detail {
// A small number per subsystem type, handed out on first use: a world finds its instance by index,
// where a type_index key would hash the type's name on every look-up.
size_t NextSubsystemSlot();
template <class T>
size_t SubsystemSlot()
{
    static const size_t slot = NextSubsystemSlot();
    return slot;
}
}  // namespace detail

// Points in the frame where engine systems (physics, navigation, animation, tweens, rendering) run.
enum class FramePhase {
    FrameStart,  // after the input is sampled and the posted work is done, before any Start (UI events)
    FixedStep,   // after every FixedUpdate pass, once per fixed step (physics)
    Update,      // after every Update (animation, navigation agents)
    Tweens,      // after the Update systems, just before the routines resume (tweens): a routine that
                 // waits a tween's duration then finds it at its end, whichever phase started it
    LateUpdate,  // after every LateUpdate
    Render,      // after the late systems, before the end-of-frame routines
};

// Owns every scene object, the scenes, the clocks and the routines, and runs the frame:
//
//   sample the clock -> input -> scene operations and resource loads -> FrameStart systems -> pending Starts
//   -> fixed steps (FixedUpdate, FixedStep systems) -> pending Starts -> Update -> Update systems
//   -> Tweens systems -> routines -> LateUpdate -> LateUpdate systems -> Render systems
//   -> end-of-frame routines
//   -> deferred destruction
//
// One world is current at a time (the static facades Time, SceneManager, Input read it).
class World {
public:
    explicit World(std::shared_ptr<Clock> clock = std::make_shared<SystemClock>(),
                   std::string mainSceneName = "Main");
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }
    static World& Get();

    // --- objects ---
    // A new active object, a root of the scene being built (or of the active scene), or a child.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // The same with a derived transform (a RectTransform for interface objects).
    template <class TransformT>
    GameObject& CreateGameObjectWith(std::string name, Transform* parent = nullptr)
    {
        return CreateGameObject(std::move(name), parent, std::make_unique<TransformT>());
    }
    GameObject& CreateGameObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    // A fresh copy of the prefab named "<name>(Clone)": built, then all Awake, then all OnEnable.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // The same with a derived root transform (a RectTransform for interface prefabs).
    GameObject& Instantiate(const Prefab& prefab, Transform* parent,
                            std::unique_ptr<Transform> rootTransform);
    // Marks the object's root to survive scene unloads (it moves to its own scene).
    void DontDestroyOnLoad(GameObject& object);
    // The first root object of that name in any loaded scene, or a path "root/child/..."; active only.
    GameObject* Find(std::string_view nameOrPath) const;
    size_t objectCount() const { return objects_.size(); }

    // --- scenes ---
    Scene& activeScene() { return *scenes_.front(); }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Builds a scene now, in this frame, with the same construction order as a load.
    Scene& BuildSceneNow(const std::string& name, const std::function<void(Scene&)>& builder);
    // Fills an existing scene (the main one at start-up) with that construction order.
    void PopulateScene(Scene& scene, const std::function<void(Scene&)>& builder);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   std::function<void(Scene&)> builder);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    // --- frames ---
    // Runs one frame against the clock.
    void RunFrame();
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Clock& clock() { return *clock_; }

    // Engine systems hook into the frame here; returns an id for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> system);
    void RemoveSystem(int id);
    // Work to do at the start of the next frame (before Starts); used by asynchronous loads.
    void Post(std::function<void()> work);

    // The world's instance of an engine service; T is constructed from World& on first use.
    template <class T>
    T& Subsystem();
    template <class T>
    T* FindSubsystem() const;

    // Routines that are alive (waiting or running).
    size_t routineCount() const;

private:
    // The object model's own steps: reached only through GameObject, Component, Behaviour and Transform.
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;

    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    // Moves the object under the parent (or to the roots of its scene) without running any hook; the
    // caller sets the pose it keeps, then SettleActivation runs the hooks the move calls for.
    void Reparent(GameObject& object, GameObject* parent);
    void SettleActivation(GameObject& object);
    int RootSiblingIndex(const GameObject& object) const;
    void SetRootSiblingIndex(GameObject& object, int index);
    void OnComponentAttached(Component& component, uint8_t tickFlags);
    void SetActive(GameObject& object, bool active);
    void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);
    Coroutine StartRoutine(Behaviour& host, Routine routine);
    void StopRoutine(Behaviour& host, const Coroutine& coroutine);
    void StopRoutinesOf(const Behaviour& host);
    void ResumeRoutine(RoutineState& state);

private:
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> run;
        bool removed = false;
    };
    struct ConstructionScope;
    enum TickList { kUpdateList, kFixedList, kLateList };

    Scene& NewScene(const std::string& name);
    Scene& TargetScene();
    void AddRoot(Scene& scene, GameObject& object, int index = -1);
    void RemoveRoot(GameObject& object);
    void BeginConstruction();
    void EndConstruction();

    // The one place that turns an activation change into hooks, for a subtree in pre-order.
    void PropagateActivation(GameObject& top);
    void CollectSubtree(GameObject& top, std::vector<GameObject*>& out) const;
    void Awaken(std::span<Behaviour* const> behaviours);
    void EnableLive(Behaviour& behaviour);
    void DisableLive(Behaviour& behaviour);

    void RunFixedSteps(double scaledDelta);
    void RunPendingStarts();
    void RunTickList(TickList list);
    void RunSystems(FramePhase phase);
    void RunRoutines(bool endOfFrame);
    void SweepDestroyed();
    // OnDestroy once (for a woken behaviour), its routines stopped, its pending Start dropped.
    void Retire(Behaviour& behaviour);
    void TearDown(GameObject& top);
    void CompactTickLists();
    void CompactRoutines();
    // Frees a routine's frames; the slot goes at the next compaction.
    void EndRoutine(RoutineState& state);
    void Stop(RoutineState& state);

    static World* current_;

    std::shared_ptr<Clock> clock_;
    double startRealTime_ = 0.0;
    double lastRealTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    TimeState time_;

    std::unordered_map<int, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // [0] is the main (active) scene
    Scene* dontDestroyScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    int nextSceneHandle_ = 1;

    int constructionDepth_ = 0;
    std::vector<Behaviour*> constructed_;

    // Reused by activation so spawning and recycling allocate nothing once warm; one buffer per
    // nesting depth, in deques so a deeper level never moves a shallower one's buffer.
    std::deque<std::vector<GameObject*>> objectScratch_;
    std::deque<std::vector<Behaviour*>> behaviourScratch_;
    size_t objectScratchDepth_ = 0;
    size_t behaviourScratchDepth_ = 0;

    std::vector<Behaviour*> tickLists_[3];
    bool tickListsDirty_ = false;
    std::vector<Behaviour*> pendingStarts_;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t nextRoutineId_ = 1;
    bool routinesDirty_ = false;

    // Weak, so a request whose target went with an ancestor (or with its object) reads as null.
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;

    std::vector<std::unique_ptr<WorldSubsystem>> subsystems_;  // by detail::SubsystemSlot
    std::vector<size_t> subsystemOrder_;                       // slots, oldest first
    std::vector<std::shared_ptr<System>> systems_;
    int nextSystemId_ = 1;
    std::vector<std::function<void()>> posted_;
};

template <class T>
T& World::Subsystem()
{
    static_assert(std::is_base_of_v<WorldSubsystem, T>, "a subsystem derives from WorldSubsystem");
    const size_t slot = detail::SubsystemSlot<T>();
    if (slot < subsystems_.size() && subsystems_[slot]) return static_cast<T&>(*subsystems_[slot]);
    auto created = std::make_unique<T>(*this);
    T& subsystem = *created;
    // The constructor may have created other subsystems, so the table is sized only now.
    if (slot >= subsystems_.size()) subsystems_.resize(slot + 1);
    subsystems_[slot] = std::move(created);
    subsystemOrder_.push_back(slot);
    return subsystem;
}

template <class T>
T* World::FindSubsystem() const
{
    const size_t slot = detail::SubsystemSlot<T>();
    return slot < subsystems_.size() ? static_cast<T*>(subsystems_[slot].get()) : nullptr;
}

}  // namespace engine
