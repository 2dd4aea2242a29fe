/*
 * Holds the scenes, objects, routines and services of a game world and drives them through
 * RunFrame. Behaviours attached inside a construction scope are queued; when the outermost scope
 * ends they get Awake, then OnEnable, while Start waits for the next run of the pending starts. A
 * requested destruction is carried out by the sweep near the end of the frame. Hooks may call back
 * into almost any method here, so loops work on swapped-out lists or by index, entries are nulled
 * instead of erased, and the lists are compacted once the frame's hooks have run.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

namespace engine {

// The world that Get() returns. The constructor and each RunFrame set it, so with several worlds
// it is the one built or run last.
World* World::current_ = nullptr;

namespace {

// Hooks never unwind through the frame: a throw ends only that call.
template <class F>
void Guarded(const Behaviour& behaviour, const char* hook, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        // typeid looks through the reference to the concrete class, so the log names the derived
        // behaviour.
        Log::Error("Exception in " + TypeName(typeid(behaviour)) + "." + hook + " on '" + behaviour.name() +
                   "': " + error.what());
    } catch (...) {
        Log::Error("Exception in " + TypeName(typeid(behaviour)) + "." + hook + " on '" + behaviour.name() +
                   "'");
    }
}

// The variant for work with no behaviour behind it: prefab and scene builders, posted operations
// and engine systems.
template <class F>
void Guarded(const char* what, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(std::string("Exception in ") + what + ": " + error.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what);
    }
}

// Slack in seconds for time comparisons, so rounding in summed deltas does not put off a due step
// or wait by a frame: 0.0199995 accumulated seconds still pay for a step of 0.02.
constexpr double kTimeTolerance = 1e-6;

// A cleared buffer from a pool, handed back when the scope ends.
template <class T>
class Scratch {
public:
    // Each nested scope takes the next buffer, so a hook that activates another object does not
    // overwrite the lists its caller is still walking. The pool is a deque because growing it at
    // the end leaves references to the outer buffers valid.
    Scratch(std::deque<std::vector<T>>& pool, size_t& depth) : pool_(pool), depth_(depth), index_(depth++)
    {
        if (pool_.size() <= index_) pool_.emplace_back();
        pool_[index_].clear();
    }
    // Gives back the deepest buffer, so scopes on one pool must end in the reverse order of their
    // creation. The vector keeps its capacity for the next user.
    ~Scratch() { --depth_; }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return pool_[index_]; }

private:
    std::deque<std::vector<T>>& pool_;
    size_t& depth_;
    size_t index_;
};

}  // namespace

World::World(std::shared_ptr<Clock> clock, std::string mainSceneName) : clock_(std::move(clock))
{
    // Both start from one reading, so the first frame's delta runs from construction and real time
    // starts at 0.
    startRealTime_ = lastRealTime_ = clock_->Now();
    // The main scene becomes scenes_[0], the entry that UnloadSceneAsync leaves out of its search.
    NewScene(mainSceneName).loaded_ = true;
    current_ = this;
}

World::~World()
{
    // Tear everything down with hooks, roots first in scene order, while the world is still current.
    // Hooks may create objects or scenes on the way (a survivor of scene loads opens its scene), so
    // walk by index and take each scene's first root until none is left.
    World* previous = current_;
    current_ = this;
    for (size_t i = 0; i < scenes_.size(); ++i) {
        while (!scenes_[i]->roots_.empty()) TearDown(*scenes_[i]->roots_.front());
    }
    for (auto& state : routines_) {
        // A coroutine handle does not free its frame by itself, so a frame that did not end with
        // its host is destroyed here.
        if (state->root) state->root.destroy();
    }
    routines_.clear();
    objects_.clear();
    // Services go last, newest first, so a service may rely on those it used while it was created.
    for (auto it = subsystemOrder_.rbegin(); it != subsystemOrder_.rend(); ++it) subsystems_[*it].reset();
    // Gives back the world that was current before the teardown, or none if it was this one.
    current_ = previous == this ? nullptr : previous;
}

size_t detail::NextSubsystemSlot()
{
    // Atomic, so two threads asking at once get different numbers. They count up from 0 across all
    // worlds.
    static std::atomic<size_t> next{0};
    return next++;
}

World& World::Get()
{
    if (!current_) {
        Log::Error("No world exists: create an engine::World first");
        std::abort();
    }
    return *current_;
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& World::CreateGameObject(std::string name, Transform* parent)
{
    return CreateGameObject(std::move(name), parent, std::make_unique<Transform>());
}

GameObject& World::CreateGameObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform)
{
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), std::move(transform)));
    GameObject& object = *owned;
    objects_.emplace(object.GetInstanceID(), std::move(owned));
    if (parent) {
        object.transform_->parent_ = parent;
        object.transform_->MarkSubtreeDirty();
        parent->children_.push_back(object.transform_);
        // Under an inactive parent the object starts inactive, so behaviours attached to it are
        // not woken until an activation reaches it.
        object.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        AddRoot(TargetScene(), object);
    }
    return object;
}

GameObject& World::Instantiate(const Prefab& prefab, Transform* parent)
{
    return Instantiate(prefab, parent, std::make_unique<Transform>());
}

GameObject& World::Instantiate(const Prefab& prefab, Transform* parent,
                               std::unique_ptr<Transform> rootTransform)
{
    // Holds back the hooks while the builder attaches components, so the first Awake sees the
    // finished tree. A throw from the builder is logged and the scope still closes; the caller
    // then gets the root as far as it was built.
    BeginConstruction();
    GameObject& root = CreateGameObject(prefab.name + "(Clone)", parent, std::move(rootTransform));
    if (prefab.build) Guarded(("building prefab '" + prefab.name + "'").c_str(), [&] { prefab.build(root); });
    EndConstruction();
    return root;
}

GameObject& World::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent)
{
    BeginConstruction();  // the outer scope holds every hook until the pose is set
    GameObject& root = Instantiate(prefab, parent);
    root.transform().SetPositionAndRotation(position, rotation);
    EndConstruction();
    return root;
}

void World::DontDestroyOnLoad(GameObject& object)
{
    // Only a root belongs to a scene directly, so passing a child moves its whole tree.
    GameObject& root = object.transform().root().gameObject();
    if (!dontDestroyScene_) {
        dontDestroyScene_ = &NewScene("DontDestroyOnLoad");
        dontDestroyScene_->loaded_ = true;
    }
    // Returning early keeps a root that is already there at its place among the siblings.
    if (root.rootScene_ == dontDestroyScene_) return;
    RemoveRoot(root);
    AddRoot(*dontDestroyScene_, root);
}

GameObject* World::Find(std::string_view nameOrPath) const
{
    // A name with a '/' must start at a root: "Level/Door" looks for Door among the children of
    // active roots named Level, and a root without it passes the search on to the next. A plain
    // name may match at any depth, scene by scene, in depth-first order. Inactive objects are not
    // returned.
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& scene : scenes_) {
        for (GameObject* root : scene->roots_) {
            if (!root->activeInHierarchy_) continue;
            if (slash != std::string_view::npos) {
                if (root->name_ != first) continue;
                Transform* found = root->transform().Find(nameOrPath.substr(slash + 1));
                if (found && found->gameObject().activeInHierarchy_) return &found->gameObject();
                continue;
            }
            if (root->name_ == nameOrPath) return root;
            std::vector<GameObject*> subtree;
            CollectSubtree(*root, subtree);
            for (GameObject* node : subtree) {
                if (node->activeInHierarchy_ && node->name_ == nameOrPath) return node;
            }
        }
    }
    return nullptr;
}

void World::OnComponentAttached(Component& component, uint8_t tickFlags)
{
    auto* behaviour = ComponentCast<Behaviour>(&component);
    if (!behaviour) return;
    behaviour->tickFlags_ = tickFlags;
    // Inside a construction scope nothing runs yet; EndConstruction wakes the queue in the order
    // of attachment.
    if (constructionDepth_ > 0) {
        behaviour->inConstruction_ = true;
        constructed_.push_back(behaviour);
        return;
    }
    if (!component.gameObject().activeInHierarchy_) return;
    Behaviour* one[] = {behaviour};
    Awaken(one);
    // Awake may have disabled the behaviour, deactivated its object or already made it live by
    // toggling it, so each condition is read after the hook.
    if (behaviour->enabled_ && !behaviour->live_ && behaviour->gameObject().activeInHierarchy_)
        EnableLive(*behaviour);
}

void World::BeginConstruction()
{
    ++constructionDepth_;
}

void World::EndConstruction()
{
    // Scopes nest, and only the end of the outermost one runs hooks.
    if (--constructionDepth_ > 0) return;
    std::vector<Behaviour*> built;
    // Swapped out because a hook may build a prefab, which opens a new scope and fills
    // constructed_ again.
    built.swap(constructed_);
    // Cleared for the whole batch before the first hook, since enabling or activating a behaviour
    // that is still marked would not reach its hooks.
    for (Behaviour* behaviour : built) behaviour->inConstruction_ = false;
    // The whole batch gets Awake before its first OnEnable, so an OnEnable may rely on what the
    // others set up in Awake.
    Awaken(built);
    for (Behaviour* behaviour : built) {
        // A component destroyed during the Awake calls is not enabled any more.
        if (behaviour->destroyRequested_ || behaviour->destroyed_) continue;
        if (behaviour->awoken_ && behaviour->enabled_ && !behaviour->live_ &&
            behaviour->gameObject().activeInHierarchy_) {
            EnableLive(*behaviour);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hierarchy and activation

Scene& World::NewScene(const std::string& name)
{
    // Scenes live on the heap, so references to them outlast growth of the list. The handle tells
    // apart scenes that share a name.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, nextSceneHandle_++)));
    return *scenes_.back();
}

Scene& World::TargetScene()
{
    return buildingScene_ ? *buildingScene_ : activeScene();
}

void World::AddRoot(Scene& scene, GameObject& object, int index)
{
    object.rootScene_ = &scene;
    // A negative index, or one past the end, means append.
    if (index < 0 || index >= static_cast<int>(scene.roots_.size())) {
        scene.roots_.push_back(&object);
    } else {
        scene.roots_.insert(scene.roots_.begin() + index, &object);
    }
}

void World::RemoveRoot(GameObject& object)
{
    // Does nothing for an object that is not a root, since only roots carry a rootScene_.
    if (!object.rootScene_) return;
    auto& roots = object.rootScene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    object.rootScene_ = nullptr;
}

int World::RootSiblingIndex(const GameObject& object) const
{
    if (!object.rootScene_) return 0;
    const auto& roots = object.rootScene_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), &object) - roots.begin());
}

void World::SetRootSiblingIndex(GameObject& object, int index)
{
    Scene* scene = object.rootScene_;
    if (!scene) return;
    RemoveRoot(object);
    // Clamped at 0 because AddRoot would take a negative index as a request to append.
    AddRoot(*scene, object, std::max(index, 0));
}

void World::Reparent(GameObject& object, GameObject* parent)
{
    Transform& transform = object.transform();
    // Read before unlinking, which clears a root's scene; an object that becomes a root can then
    // stay in the scene it was in.
    Scene* scene = object.scene();
    if (transform.parent_) {
        auto& siblings = transform.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform), siblings.end());
        transform.parent_ = nullptr;
    } else {
        RemoveRoot(object);
    }
    if (parent) {
        transform.parent_ = &parent->transform();
        parent->transform().children_.push_back(&transform);
    } else {
        AddRoot(scene ? *scene : activeScene(), object);
    }
    // Only the links and the dirty flags are settled here. Activation is left to SettleActivation,
    // which SetParent calls once the pose is restored.
    transform.MarkSubtreeDirty();
}

void World::SettleActivation(GameObject& object)
{
    PropagateActivation(object);
}

void World::CollectSubtree(GameObject& top, std::vector<GameObject*>& out) const
{
    // A node comes before its children and siblings keep their order; Find and the teardown hooks
    // take their order from this.
    out.push_back(&top);
    for (Transform* child : top.transform().children_) CollectSubtree(child->gameObject(), out);
}

void World::SetActive(GameObject& object, bool active)
{
    if (object.activeSelf_ == active) return;
    // Only the object's own flag changes here; activeInHierarchy_ is derived from it and the
    // parent's state.
    object.activeSelf_ = active;
    PropagateActivation(object);
}

void World::PropagateActivation(GameObject& top)
{
    // Settle the new state of the whole subtree first, so hooks see a consistent hierarchy.
    Scratch<GameObject*> changedBuffer(objectScratch_, objectScratchDepth_);
    Scratch<GameObject*> stackBuffer(objectScratch_, objectScratchDepth_);
    std::vector<GameObject*>& changed = *changedBuffer;
    std::vector<GameObject*>& stack = *stackBuffer;
    stack.push_back(&top);
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        Transform* parent = node->transform_->parent_;
        bool nowActive = node->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
        // A child's state depends only on its own flag and its parent's state, so an unchanged
        // node ends the walk of its branch. When the top goes inactive, a child that was switched
        // off already is passed over with all its descendants.
        if (nowActive == node->activeInHierarchy_) continue;
        node->activeInHierarchy_ = nowActive;
        changed.push_back(node);
        auto& children = node->transform_->children_;
        // Pushed in reverse, so the stack pops the children in sibling order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    if (changed.empty()) return;

    Scratch<Behaviour*> behaviourBuffer(behaviourScratch_, behaviourScratchDepth_);
    std::vector<Behaviour*>& behaviours = *behaviourBuffer;
    // The behaviours are collected before any hook runs, since hooks may add components or move
    // nodes. Those still in construction are left to EndConstruction.
    for (GameObject* node : changed) {
        for (auto& component : node->components_) {
            if (auto* behaviour = ComponentCast<Behaviour>(component.get());
                behaviour && !behaviour->inConstruction_) {
                behaviours.push_back(behaviour);
            }
        }
    }
    // The changed nodes all went the same way as the top: nothing below an inactive node was
    // active before, and nothing below one is active after.
    if (top.activeInHierarchy_) {
        Awaken(behaviours);
        for (Behaviour* behaviour : behaviours) {
            // Read again for each behaviour, because an Awake or an earlier OnEnable may have
            // switched this one off, destroyed it or made it live.
            if (behaviour->awoken_ && behaviour->enabled_ && !behaviour->live_ && !behaviour->destroyed_ &&
                behaviour->gameObject().activeInHierarchy_) {
                EnableLive(*behaviour);
            }
        }
    } else {
        // Routines end with the deactivation itself, before any OnDisable: one of those may activate
        // the subtree again, and what its OnEnable starts then must live on.
        for (Behaviour* behaviour : behaviours) StopRoutinesOf(*behaviour);
        for (Behaviour* behaviour : behaviours) {
            // An earlier OnDisable may have activated the subtree again; a behaviour that is still
            // live then stays live without a needless OnDisable.
            if (behaviour->live_ && !behaviour->gameObject().activeInHierarchy_) DisableLive(*behaviour);
        }
    }
}

void World::Awaken(std::span<Behaviour* const> behaviours)
{
    for (Behaviour* behaviour : behaviours) {
        // Tested right before each call, since an earlier Awake in the batch may deactivate a
        // later object, which then wakes on a later activation. enabled_ is not tested: a disabled
        // behaviour on an active object still gets its Awake.
        if (behaviour->awoken_ || behaviour->destroyed_ || behaviour->gameObject().tornDown_ ||
            !behaviour->gameObject().activeInHierarchy_)
            continue;
        // Set before the call, so an activation from inside Awake cannot run it a second time.
        behaviour->awoken_ = true;
        Guarded(*behaviour, "Awake", [&] { behaviour->Awake(); });
    }
}

void World::EnableLive(Behaviour& behaviour)
{
    if (behaviour.gameObject().tornDown_) return;  // its OnDisable may already have run
    TAVRIN_ASSERT(!behaviour.live_, "a behaviour is enabled twice");
    behaviour.live_ = true;
    for (int list = 0; list < 3; ++list) {
        // Bit n of the flags stands for tick list n: flags of 5, binary 101, enter lists 0 and 2.
        // The slot remembered here lets DisableLive find the entry without a search.
        if (behaviour.tickFlags_ & (1 << list)) {
            TAVRIN_ASSERT(behaviour.tickSlots_[list] < 0, "a behaviour is in a tick list twice");
            behaviour.tickSlots_[list] = static_cast<int32_t>(tickLists_[list].size());
            tickLists_[list].push_back(&behaviour);
        }
    }
    // Start runs once in a behaviour's life, so one that was toggled off and on before its Start
    // is not queued twice.
    if (!behaviour.started_ && !behaviour.startQueued_) {
        behaviour.startQueued_ = true;
        pendingStarts_.push_back(&behaviour);
    }
    // Comes last, so a hook that disables its own behaviour finds the live flag and the tick slots
    // to undo.
    Guarded(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
}

void World::DisableLive(Behaviour& behaviour)
{
    behaviour.live_ = false;
    for (int list = 0; list < 3; ++list) {
        if (behaviour.tickSlots_[list] >= 0) {
            // Nulled rather than erased, because RunTickList may be walking this list by index and
            // the other behaviours' slots must stay right. CompactTickLists closes the gaps.
            tickLists_[list][static_cast<size_t>(behaviour.tickSlots_[list])] = nullptr;
            behaviour.tickSlots_[list] = -1;
            tickListsDirty_ = true;
        }
    }
    // Runs after the live state is undone, so a hook that enables the behaviour again passes
    // through EnableLive in full.
    Guarded(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
}

void World::SetBehaviourEnabled(Behaviour& behaviour, bool enabled)
{
    if (behaviour.enabled_ == enabled) return;
    behaviour.enabled_ = enabled;
    // The flag is stored in any case; for these behaviours it takes effect when construction ends
    // or the object becomes active.
    if (behaviour.inConstruction_ || behaviour.destroyed_ || !behaviour.gameObject().activeInHierarchy_)
        return;
    if (enabled) {
        Behaviour* one[] = {&behaviour};
        Awaken(one);
        // Awake may have disabled the behaviour again, or a toggle inside it may have made it
        // live.
        if (!behaviour.live_ && behaviour.enabled_) EnableLive(behaviour);
    } else if (behaviour.live_) {
        DisableLive(behaviour);
    }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::RequestDestroy(GameObject& object)
{
    if (object.destroyRequested_) return;
    // Only marks and queues: the object stays in play until the sweep, and a repeated request is
    // ignored.
    object.destroyRequested_ = true;
    pendingDestroyObjects_.emplace_back(&object);
}

void World::RequestDestroy(Component& component)
{
    // The hierarchy code uses each object's transform without a null check, so it must last as
    // long as the object.
    if (ComponentCast<Transform>(&component)) {
        Log::Error("Destroying the Transform of '" + component.name() +
                   "' is not allowed; destroy its object");
        return;
    }
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    pendingDestroyComponents_.emplace_back(&component);
}

void World::SweepDestroyed()
{
    // OnDestroy may destroy more; keep sweeping until nothing is pending.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        // Swapped out, since the hooks below may request more; those requests wait for the next
        // round of the outer loop.
        std::vector<Ref<Component>> components;
        components.swap(pendingDestroyComponents_);
        for (Component* component : components) {
            if (!component) continue;  // went with its object
            GameObject& owner = component->gameObject();
            if (owner.destroyRequested_) continue;  // goes with its object
            if (auto* behaviour = ComponentCast<Behaviour>(component)) {
                // OnDisable comes first, then OnDestroy in Retire, and the memory goes last.
                if (behaviour->live_) DisableLive(*behaviour);
                Retire(*behaviour);
            }
            // Searched by address after the hooks, which may have added components and shifted the
            // list.
            auto& owned = owner.components_;
            owned.erase(
                std::remove_if(owned.begin(), owned.end(), [&](auto& c) { return c.get() == component; }),
                owned.end());
        }
        // Taken after the components, so objects that their hooks asked to destroy go in this same
        // round.
        std::vector<Ref<GameObject>> objects;
        objects.swap(pendingDestroyObjects_);
        for (GameObject* object : objects) {
            // Null when already removed as part of an ancestor's subtree.
            if (object && !object->tornDown_) TearDown(*object);
        }
    }
}

void World::Retire(Behaviour& behaviour)
{
    StopRoutinesOf(behaviour);
    // A behaviour that never woke gets no OnDestroy. The flag is set before the call, so the hook
    // runs at most once.
    if (behaviour.awoken_ && !behaviour.destroyed_) {
        behaviour.destroyed_ = true;
        Guarded(behaviour, "OnDestroy", [&] { behaviour.OnDestroy(); });
    }
    // The behaviour is about to be freed and RunPendingStarts may be walking the queue by index,
    // so its entry is nulled in place.
    if (behaviour.startQueued_)
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &behaviour,
                     static_cast<Behaviour*>(nullptr));
}

void World::TearDown(GameObject& top)
{
    // Hooks run on every node that is in the subtree at any point of the teardown: OnDisable and
    // OnDestroy may attach new children to a dying node or move children out, and all of them go, so
    // nothing that had its OnDestroy is left behind and nothing woken is freed without its hooks.
    std::vector<GameObject*> doomed;
    for (;;) {
        // Each round looks again from the top, and from doomed nodes that hooks moved under a
        // surviving parent or made roots, as these may have gained children out of the top's
        // reach.
        std::vector<GameObject*> tops{&top};
        for (GameObject* node : doomed) {
            Transform* parent = node->transform_->parent_;
            if (node != &top && (!parent || !parent->gameObject().tornDown_)) tops.push_back(node);
        }
        std::vector<GameObject*> fresh;
        for (GameObject* start : tops) {
            std::vector<GameObject*> subtree;
            CollectSubtree(*start, subtree);
            for (GameObject* node : subtree) {
                if (node->tornDown_) continue;
                // Set before any hook, so a dying node cannot be woken, enabled or given a new
                // routine, and a later destroy request for it is ignored.
                node->tornDown_ = true;
                node->destroyRequested_ = true;
                fresh.push_back(node);
            }
        }
        // Ends at the first round that finds nothing new. A teardown whose hooks add nothing takes
        // two rounds, the second one empty.
        if (fresh.empty()) break;
        doomed.insert(doomed.end(), fresh.begin(), fresh.end());

        std::vector<Behaviour*> behaviours;
        for (GameObject* node : fresh) {
            for (auto& component : node->components_) {
                if (auto* behaviour = ComponentCast<Behaviour>(component.get()))
                    behaviours.push_back(behaviour);
            }
        }
        // All OnDisable calls of the round come before its first OnDestroy, so no OnDestroy in it
        // meets a neighbour that is still live.
        for (Behaviour* behaviour : behaviours) {
            if (behaviour->live_) DisableLive(*behaviour);
        }
        for (Behaviour* behaviour : behaviours) Retire(*behaviour);
    }
    // Detach every node whose parent survives (the top, and whatever the hooks moved out), then free.
    for (GameObject* node : doomed) {
        Transform& transform = *node->transform_;
        if (!transform.parent_) {
            RemoveRoot(*node);
        } else if (!transform.parent_->gameObject().tornDown_) {
            // The surviving parent must drop its pointer before the node is freed. Links between
            // two doomed nodes are left alone, as both go.
            auto& siblings = transform.parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform), siblings.end());
            transform.parent_ = nullptr;
            transform.MarkSubtreeDirty();
        }
    }
    for (GameObject* node : doomed) objects_.erase(node->GetInstanceID());
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& World::BuildSceneNow(const std::string& name, const std::function<void(Scene&)>& builder)
{
    Scene& scene = NewScene(name);
    PopulateScene(scene, builder);
    return scene;
}

void World::PopulateScene(Scene& scene, const std::function<void(Scene&)>& builder)
{
    // Saved because a builder may itself build another scene; the outer one then goes on as the
    // target for new roots.
    Scene* previous = buildingScene_;
    buildingScene_ = &scene;
    BeginConstruction();
    Guarded(("building scene '" + scene.name_ + "'").c_str(), [&] { builder(scene); });
    buildingScene_ = previous;
    // Reached even if the builder threw, since Guarded logs the exception; the scene then holds
    // what was built so far.
    scene.loaded_ = true;
    // Objects that Awake or OnEnable create land in the active scene, as during play.
    EndConstruction();
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name,
                                                      std::function<void(Scene&)> builder)
{
    auto operation = std::make_shared<AsyncOperation>();
    // Nothing is built during this call. The work runs at the start of a later frame, and the
    // operation completes after the scene's Awake and OnEnable calls.
    Post([this, name, builder = std::move(builder), operation] {
        BuildSceneNow(name, builder);
        operation->Complete();
    });
    return operation;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name)
{
    Scene* target = nullptr;
    for (size_t i = 1; i < scenes_.size(); ++i) {
        if (scenes_[i]->name_ == name && scenes_[i].get() != dontDestroyScene_ && scenes_[i]->loaded_) {
            target = scenes_[i].get();
            break;
        }
    }
    if (!target) {
        Log::Error("Cannot unload scene '" + name + "': no such scene is loaded");
        // Callers must expect null here instead of an operation that would never complete.
        return nullptr;
    }
    target->loaded_ = false;  // a second unload of the same name picks the next copy
    auto operation = std::make_shared<AsyncOperation>();
    // The posted work keeps the handle and not the pointer, since the scene could be gone by the
    // time it runs.
    int handle = target->handle_;
    Post([this, handle, operation] {
        auto find = [&] {
            return std::find_if(scenes_.begin(), scenes_.end(),
                                [&](auto& s) { return s->handle_ == handle; });
        };
        if (auto it = find(); it != scenes_.end()) {
            // A hook may take another root of the scene with it, give it a new root or open a scene.
            Scene& scene = **it;
            while (!scene.roots_.empty()) TearDown(*scene.roots_.front());
            // Looked up again because a scene opened by a hook may have reallocated the list and
            // left the first iterator invalid.
            scenes_.erase(find());
        }
        operation->Complete();
    });
    return operation;
}

// ---------------------------------------------------------------------------------------------
// The frame

int World::AddSystem(FramePhase phase, std::function<void()> system)
{
    int id = nextSystemId_++;
    systems_.push_back(std::make_shared<System>(System{id, phase, std::move(system)}));
    return id;
}

void World::RemoveSystem(int id)
{
    // Marked now and dropped at the end of the frame, so a phase in progress keeps its indices.
    for (auto& system : systems_) {
        if (system->id == id) system->removed = true;
    }
}

void World::Post(std::function<void()> work)
{
    posted_.push_back(std::move(work));
}

void World::RunSystems(FramePhase phase)
{
    // A system may add or remove systems while it runs: hold each by a shared handle, and run those
    // that existed when the phase began.
    const size_t count = systems_.size();
    for (size_t i = 0; i < count && i < systems_.size(); ++i) {
        std::shared_ptr<System> system = systems_[i];
        // Systems of a phase run in the order they were added, and one removed earlier in the same
        // pass is skipped at once.
        if (system->phase == phase && !system->removed) Guarded("an engine system", system->run);
    }
}

void World::RunFrame()
{
    current_ = this;
    double now = clock_->Now();
    // A clock that steps backwards counts as no time passed, so the clocks never run in reverse.
    double realDelta = std::max(0.0, now - lastRealTime_);
    lastRealTime_ = now;
    time_.realtimeSinceStartup = now - startRealTime_;
    // With the default limit of 1/3 s, a stall of 2 s moves the game clocks by a third of a
    // second, while realtimeSinceStartup gains the full 2 s.
    double unscaled = std::min<double>(realDelta, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.unscaledTime += unscaled;
    double scaled = unscaled * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    ++time_.frameCount;

    Input::BeginFrame();
    std::vector<std::function<void()>> posted;
    // Swapped out, so work that posts more work hands it to the next frame instead of extending
    // this loop.
    posted.swap(posted_);
    for (auto& work : posted) Guarded("a scene or resource operation", work);
    RunSystems(FramePhase::FrameStart);

    // Runs before the fixed steps, so behaviours enabled by the posted work have had their Start
    // when FixedUpdate first reaches them.
    RunPendingStarts();
    RunFixedSteps(scaled);
    // Runs again for behaviours that the fixed steps enabled. One first enabled during Update
    // waits for the next frame, so it gets neither Update nor LateUpdate in this one.
    RunPendingStarts();
    RunTickList(kUpdateList);
    RunSystems(FramePhase::Update);
    RunSystems(FramePhase::Tweens);
    RunRoutines(false);
    RunTickList(kLateList);
    RunSystems(FramePhase::LateUpdate);
    RunSystems(FramePhase::Render);
    // This second pass resumes only routines that wait for the end of the frame, after the render
    // systems have run.
    RunRoutines(true);
    // Sweeping comes before compacting, because it empties tick slots and ends routines that the
    // next two calls then clear away.
    SweepDestroyed();
    CompactTickLists();
    CompactRoutines();
    std::erase_if(systems_, [](const auto& system) { return system->removed; });
}

void World::RunFixedSteps(double scaledDelta)
{
    const double step = time_.fixedDeltaTime;
    fixedAccumulator_ += scaledDelta;
    if (step <= 0.0) return;
    // fixedTime + fixedAccumulator_ equals game time after every frame. A frame that owes more steps
    // than the cap skips the oldest ones: the clock jumps over them, and the steps it does run are
    // the latest, so the last one ends within one step of game time.
    const double owed = std::floor((fixedAccumulator_ + kTimeTolerance) / step);
    const int cap = std::max(0, time_.maximumFixedStepsPerFrame);
    if (owed > cap) {
        // With a step of 0.02, a cap of 5 and 0.2 s owed, 10 steps are due: the clock jumps 5 *
        // 0.02 = 0.1 s and the loop below runs the other 5.
        const double skipped = (owed - cap) * step;
        time_.fixedTime += skipped;
        fixedAccumulator_ -= skipped;
    }
    // What is left carries over: at 60 frames a second with a step of 0.02, the first frame's
    // 0.0167 s run no step, and the second frame's 0.0333 s run one and leave 0.0133.
    for (int steps = 0; steps < cap && fixedAccumulator_ + kTimeTolerance >= step; ++steps) {
        time_.inFixedTimeStep = true;
        // Advanced before the hooks, so during a step the fixed clock shows the time at its end.
        time_.fixedTime += step;
        RunTickList(kFixedList);
        RunSystems(FramePhase::FixedStep);
        time_.inFixedTimeStep = false;
        fixedAccumulator_ -= step;
    }
}

void World::RunPendingStarts()
{
    // The size is read on each turn, so behaviours that a Start enables are appended and get their
    // own Start in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* behaviour = pendingStarts_[i];
        if (!behaviour) continue;
        behaviour->startQueued_ = false;
        // One disabled before its turn leaves the queue without a Start; enabling it later queues
        // it again.
        if (!behaviour->live_ || behaviour->started_) continue;
        behaviour->started_ = true;
        Guarded(*behaviour, "Start", [&] { behaviour->Start(); });
    }
    pendingStarts_.clear();
}

void World::RunTickList(TickList list)
{
    auto& behaviours = tickLists_[list];
    // The count is fixed before the first hook, so behaviours that go live during the pass are
    // left for a later one.
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours[i];
        // Null entries belong to behaviours disabled since the last compaction, and one without
        // its Start yet is passed over.
        if (!behaviour || !behaviour->started_ || !behaviour->live_) continue;
        switch (list) {
            case kUpdateList: Guarded(*behaviour, "Update", [&] { behaviour->Update(); }); break;
            case kFixedList: Guarded(*behaviour, "FixedUpdate", [&] { behaviour->FixedUpdate(); }); break;
            case kLateList: Guarded(*behaviour, "LateUpdate", [&] { behaviour->LateUpdate(); }); break;
        }
    }
}

void World::CompactTickLists()
{
    if (!tickListsDirty_) return;
    tickListsDirty_ = false;
    for (int list = 0; list < 3; ++list) {
        auto& behaviours = tickLists_[list];
        size_t kept = 0;
        for (Behaviour* behaviour : behaviours) {
            if (!behaviour) continue;
            // Moves entries down in place and keeps their order: in A, null, C the slot of C goes
            // from 2 to 1. DisableLive relies on these slots, so they must change together with
            // the list.
            behaviour->tickSlots_[list] = static_cast<int32_t>(kept);
            behaviours[kept++] = behaviour;
        }
        behaviours.resize(kept);
    }
}

// ---------------------------------------------------------------------------------------------
// Routines

Coroutine World::StartRoutine(Behaviour& host, Routine routine)
{
    if (!routine.valid()) return {};
    if (!host.gameObject().activeInHierarchy_ || host.destroyed_ || host.gameObject().tornDown_) {
        Log::Error("Coroutine couldn't be started because the game object '" + host.name() +
                   "' is inactive!");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->host = &host;
    // Release hands over the coroutine frame; from here the state must destroy it, which
    // EndRoutine does.
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->leaf = state->root;
    // The state lives on the heap, so this reference holds even if the routine starts others and
    // routines_ grows.
    RoutineState& started = *state;
    routines_.push_back(std::move(state));
    // The routine runs up to its first wait inside this call, so it may already have ended when
    // the caller gets the handle.
    ResumeRoutine(started);
    return Coroutine(started.id);
}

void World::ResumeRoutine(RoutineState& state)
{
    state.running = true;
    // Cleared before resuming, so what the routine waits for next comes only from this run.
    state.wait = RoutineWait{};
    state.leaf.resume();
    state.running = false;
    // Ends the routine if it ran to completion, was stopped while it ran, or failed.
    if (state.root.done() || state.stopped || state.failed) EndRoutine(state);
}

void World::EndRoutine(RoutineState& state)
{
    TAVRIN_ASSERT(state.root && !state.running, "a routine ends while it runs, or twice");
    state.root.destroy();
    // A null root marks the entry as ended. It stays in the list until CompactRoutines, because
    // passes in progress walk by index.
    state.root = nullptr;
    state.host = nullptr;
    routinesDirty_ = true;
}

void World::Stop(RoutineState& state)
{
    state.stopped = true;
    // One that is running ends at its next wait, in ResumeRoutine.
    if (!state.running) EndRoutine(state);
}

void World::StopRoutine(Behaviour& host, const Coroutine& coroutine)
{
    for (auto& state : routines_) {
        if (state->id != coroutine.id()) continue;
        // The id alone is not enough: only the host that started the routine can stop it.
        if (state->host == &host && state->root) Stop(*state);
        return;
    }
}

void World::StopRoutinesOf(const Behaviour& host)
{
    // Walks by index, since destroying a frame runs the destructors of its locals, and those could
    // add to the list.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& state = *routines_[i];
        if (state.host == &host && state.root) Stop(state);
    }
}

void World::RunRoutines(bool endOfFrame)
{
    // Routines started during the pass have already run to their first wait, so they are left out
    // of it.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines_[i];
        if (!state.root || state.running || state.stopped) continue;
        const RoutineWait& wait = state.wait;
        bool ready = false;
        if (endOfFrame) {
            // Has no test of the frame number, so a wait for the end of the frame set earlier in
            // this frame is met in this frame.
            ready = wait.kind == WaitKind::EndOfFrame;
        } else if (wait.setOnFrame < time_.frameCount) {
            // A wait set in this frame is not looked at before the next one, so even a wait of
            // zero seconds lasts into the next frame.
            switch (wait.kind) {
                case WaitKind::NextFrame: ready = true; break;
                // Measured on the scaled clock, so it does not advance while the time scale is 0;
                // the real-time wait below still does.
                case WaitKind::GameSeconds: ready = time_.time + kTimeTolerance >= wait.until; break;
                case WaitKind::RealSeconds:
                    ready = time_.realtimeSinceStartup + kTimeTolerance >= wait.until;
                    break;
                case WaitKind::Condition: try { ready = wait.condition && wait.condition();
                    } catch (...) {
                        Log::Error("Exception in a routine's wait condition; the routine ends");
                        state.failed = true;
                        EndRoutine(state);
                    }
                    break;
                case WaitKind::EndOfFrame:
                case WaitKind::None: break;
            }
        }
        // The condition itself may have stopped the routine (it deactivated the host).
        if (ready && state.root && !state.stopped) ResumeRoutine(state);
    }
}

void World::CompactRoutines()
{
    if (!routinesDirty_) return;
    routinesDirty_ = false;
    // Runs after both routine passes of the frame, as erasing would shift the indices they walk
    // by.
    std::erase_if(routines_, [](const auto& state) { return !state->root; });
}

size_t World::routineCount() const
{
    // Ended routines that still await compaction are not counted.
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return s->root; }));
}

}  // namespace engine
