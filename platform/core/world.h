#pragma once
// The world runs the frame loop and owns every scene, object and service of a
// run. One frame (Step):
//   1. input for the frame is taken from the queue; systems' OnFrameBegin
//   2. Start for components that have not started
//   3. physics steps: FixedUpdate on every component, then each system's
//      OnFixedStep (the physics system steps and reports contacts there)
//   4. Start again for components created during the steps, then Update
//   5. routines resume, in start order
//   6. LateUpdate, then each system's OnLateUpdate
//   7. end of frame: destroys (children first, OnDisable then OnDestroy), then
//      pending scene loads (outgoing objects destroyed before incoming objects are
//      created; scene-loaded notification after their Awake and before Start),
//      then each system's OnFrameEnd
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/component_list.h"
#include "platform/core/event.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/time.h"
#include "platform/core/world_system.h"

namespace platform {

class Prefs;

enum class LoadSceneMode { Single, Additive };
inline const char* TraceName(LoadSceneMode m) { return m == LoadSceneMode::Single ? "Single" : "Additive"; }

/// Builds the objects of a named scene into `scene`. Returns "" on success or an
/// error message; on error it must leave nothing behind (the world discards
/// whatever was created).
using SceneFactory = std::function<std::string(World&, Scene&)>;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world game code runs in (the most recently created one still alive).
    static World* Current() { return current_; }

    // --- Frame loop --------------------------------------------------------
    /// Runs one frame of `dt` unscaled seconds.
    void Step(float dt);
    /// Runs frames of `dt` until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = 1.f / 60.f);
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    /// Real seconds source for the real-time clock; headless runs leave it unset
    /// and real time then follows unscaled time.
    void SetRealClock(std::function<double()> now) { realClock_ = std::move(now); }

    // --- Objects -----------------------------------------------------------
    /// New empty object in the active scene (or in the parent's scene).
    SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    SceneObject* CreateObjectIn(Scene& scene, const std::string& name, Transform* parent = nullptr);
    /// Deferred to the end of the frame. Works for objects and components.
    void Destroy(Object* target);
    void DontDestroyOnLoad(SceneObject* object);
    /// Deep copy of an object tree: components with their field values;
    /// references inside the copied tree point into the copy.
    SceneObject* Instantiate(SceneObject* original, Transform* parent = nullptr);
    SceneObject* Instantiate(SceneObject* original, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);

    /// While a build is open, new components wait with Awake/OnEnable until it is
    /// closed, so that a whole scene or clone is wired up before any hook runs.
    void BeginBuild() { ++building_; }
    void EndBuild();
    /// Drops objects created during an open build without running any hook.
    void DiscardBuilt(Scene& scene, size_t keepFirst);

    // --- Finding -----------------------------------------------------------
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag) const;
    /// First active object with this name, or a '/'-separated path from a root.
    SceneObject* Find(const std::string& nameOrPath) const;
    /// Entries held by the name and tag indexes (a live object is in each
    /// once; a destroyed one leaves both in its destroy pass). For tests and
    /// long-run checks.
    size_t IndexEntries() const;
    /// First live component of type T (or derived), in creation order. The
    /// world keeps a list per type asked for, so this costs what it finds.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        const ComponentList& list = TypeList(TypeKey<T>(), &IsA<T>);
        for (const ComponentList::Entry& e : list.entries())
            if (Component* c = e.component;
                c && c->IsAlive() && (includeInactive || c->gameObject()->activeInHierarchy()))
                return As<T>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        const ComponentList& list = TypeList(TypeKey<T>(), &IsA<T>);
        for (const ComponentList::Entry& e : list.entries())
            if (Component* c = e.component;
                c && c->IsAlive() && (includeInactive || c->gameObject()->activeInHierarchy()))
                out.push_back(As<T>(c));
        return out;
    }

    // --- Scenes ------------------------------------------------------------
    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    void SetSceneFactory(SceneFactory f) { factory_ = std::move(f); }
    /// Queued; carried out at the end of the frame.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Carries out queued loads now (used once at start-up, outside a frame).
    void FlushSceneLoads();
    void UnloadScene(const std::string& name);
    Scene* ActiveScene() const { return activeScene_; }
    bool SetActiveScene(Scene* s);
    Scene* GetSceneByName(const std::string& name) const;
    Scene& PersistentScene() { return *persistent_; }
    std::vector<Scene*> LoadedScenes() const;
    /// Raised after a loaded scene's objects were created and woken, before Start.
    Event<Scene*, LoadSceneMode> sceneLoaded{"SceneManager.sceneLoaded"};
    /// The message of the latest scene load that failed, naming file and place;
    /// "" when none failed since the last ClearLoadFailure().
    const std::string& loadFailure() const { return loadFailure_; }
    const std::string& failedSceneName() const { return failedScene_; }
    void ClearLoadFailure() {
        loadFailure_.clear();
        failedScene_.clear();
    }
    /// For a component that finds, as its scene is created, that the scene
    /// cannot be played (its data names nothing that can be built): logs
    /// `error` (naming the file and place at fault) and counts the load as
    /// failed, as a faulty scene file would be: headless runs end, a window
    /// shows the error screen.
    void FailSceneLoad(Scene& scene, const std::string& error);
    /// The latest scene loaded as the only scene without a fault ("" before any).
    const std::string& lastGoodScene() const { return lastGoodScene_; }
    /// Number of scene loads carried out so far.
    int loadsDone() const { return loadsDone_; }

    // --- Services ----------------------------------------------------------
    Input& input() { return input_; }
    Random& random() { return random_; }
    Prefs& prefs();
    void SetPrefs(std::unique_ptr<Prefs> p);
    /// The run's shared services (asset database, SDK sink, ...); they go with
    /// the world, after its objects.
    Services& services() { return services_; }

    /// Watched transforms (Transform::Watch) written, or whose object changed
    /// layer, since the last call, each once, in the order first changed.
    void TakeChangedTransforms(std::vector<Transform*>& out);
    bool HasChangedTransforms() const { return !changedTransforms_.empty(); }

    // --- Sleeping FixedUpdate ------------------------------------------------
    /// Takes a component out of the FixedUpdate calls until WakeFixedUpdate: a
    /// sensor with nothing to report costs nothing while nothing comes near.
    /// It keeps its place: woken, it is called in creation order again, in the
    /// same pass when its turn has not passed yet.
    void SleepFixedUpdate(Component* c);
    void WakeFixedUpdate(Component* c);
    bool FixedUpdateAsleep(const Component* c) const;
    int fixedUpdateSleepers() const { return sleepers_; }
    /// Components the next FixedUpdate pass would look at: those that run
    /// (enabled, on an active object) and are not asleep.
    size_t fixedUpdateCount() const { return fixedUpdates_.count(); }
    /// Components the next start pass would look at: enabled, on an active
    /// object, not started yet.
    size_t waitingToStartCount() const { return notStarted_.count(); }
    /// The system that wakes sleepers. While any component sleeps it is asked,
    /// before each FixedUpdate turn of a pass (and once after the last), to
    /// wake those due, so that a sleeper wakes in time for its own turn.
    void SetSleeperWaker(WorldSystem* s) { waker_ = s; }
    /// Sends OnApplicationPause to every live component.
    void SetPaused(bool paused);

    template <class T>
    T* GetSystem() const {
        const void* key = TypeKey<T>();
        for (const auto& [k, s] : systemIndex_)
            if (k == key) return static_cast<T*>(s);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                systemIndex_.push_back({key, t});
                return t;
            }
        return nullptr;
    }
    template <class T>
    T& System() {
        if (T* t = GetSystem<T>()) return *t;
        auto s = std::make_unique<T>(*this);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        return *raw;
    }

  private:
    // Wiring for scene objects and components (they call these, game code
    // goes through them).
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    void RegisterComponent(Component* c);
    void ActivateChanged(SceneObject* o, bool wasActive);
    void ComponentEnabledChanged(Component* c);
    RoutineId StartRoutine(Component* owner, Routine r);
    void StopRoutine(Component* owner, RoutineId id);
    void StopRoutines(Component* owner);
    int RoutineCount(const Component* owner) const;

    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };

    SceneObject* InstantiateWithPose(SceneObject* original, Transform* parent, const Vec3* position,
                                     const Quat* rotation);
    void Awaken(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void RunStarts();
    void ResumeRoutines();
    void ProcessDestroys();
    void DestroyNow(SceneObject* o);
    /// Where `o` sits in its scene's object list (end() when not there).
    static std::vector<std::unique_ptr<SceneObject>>::iterator PlaceOf(
        std::vector<std::unique_ptr<SceneObject>>& objs, const SceneObject* o);
    void DestroyComponentNow(Component* c);
    void DoLoad(const PendingLoad& load);
    void RemoveScene(Scene* s);
    void Unlist(Component* c);
    bool InWorld(const Component* c) const;
    /// Puts a component into the hook lists, or takes it out, as it now runs
    /// or not (enabled, on an active object): the lists hold only what runs.
    void Relist(Component* c);
    void RelistSubtree(SceneObject* o);
    void CompactComponents();
    void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) const;
    void RunHook(ComponentList& list, void (Component::*hook)(), bool wakeSleepers = false);
    void RunFixedUpdates();

    // Objects by name and by tag, for Find and FindWithTag. A destroyed
    // object leaves both at the end of its destroy pass (SweepIndex).
    using ObjectIndex = std::unordered_map<std::string, std::vector<Ref<SceneObject>>>;
    void Index(SceneObject* o);
    void NoteUnindexed(const SceneObject* o);
    void SweepIndex();
    void Reindex(SceneObject* o, const std::string& from, const std::string& to, bool tag);
    /// The live, active objects listed under `key`, in the order a walk of
    /// the scenes would meet them.
    std::vector<SceneObject*> Listed(ObjectIndex& index, const std::string& key) const;

    // Per-type lists for FindObjectsOfType; a component's dynamic type decides
    // once which lists it joins.
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    template <class T>
    static bool IsA(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    struct TypedList {
        bool (*matches)(Component*) = nullptr;
        ComponentList list;
    };
    const ComponentList& TypeList(const void* key, bool (*matches)(Component*)) const;
    const std::vector<TypedList*>& ListsOf(Component* c) const;

    static inline World* current_ = nullptr;
    World* previous_ = nullptr;

    Services services_;  // first: destroyed after everything that may use it

    Clock clock_;
    std::function<double()> realClock_;
    Input input_;
    Random random_;
    std::unique_ptr<Prefs> prefs_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* activeScene_ = nullptr;
    uint64_t nextSceneHandle_ = 1;
    std::vector<std::string> buildList_;
    SceneFactory factory_;
    std::vector<PendingLoad> pendingLoads_;
    int loadsDone_ = 0;
    std::string loadFailure_;
    std::string failedScene_;
    std::string lastGoodScene_;
    std::string goodBeforeLoad_;  // lastGoodScene_ before the latest load

    std::vector<Transform*> changedTransforms_;
    mutable ObjectIndex byName_, byTag_;
    std::unordered_set<std::string> staleNames_, staleTags_;  // keys to sweep
    uint64_t nextPlace_ = 1;
    std::vector<Component*> components_;  // creation order; nulls compacted at frame end once half
    size_t componentHoles_ = 0;
    uint64_t nextSeq_ = 1;
    // The components each per-frame hook is called on, and those that could
    // start now (enabled, active, not started yet).
    ComponentList fixedUpdates_, updates_, lateUpdates_, notStarted_;
    mutable std::unordered_map<const void*, TypedList> typeLists_;
    mutable std::unordered_map<std::type_index, std::vector<TypedList*>> listsOfType_;
    mutable std::vector<std::pair<const void*, void*>> systemIndex_;
    std::vector<Component*> pendingAwake_;
    int building_ = 0;
    std::vector<std::shared_ptr<LifeToken>> destroyQueue_;

    std::vector<std::unique_ptr<RoutineRunner>> routines_;
    uint64_t nextRoutineId_ = 1;
    bool shuttingDown_ = false;
    int sleepers_ = 0;
    WorldSystem* waker_ = nullptr;
};

/// Static scene-manager view of the current world, as game code calls it.
class SceneManager {
  public:
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();
    static int sceneCountInBuildSettings();
};

/// Shorthands for the current world.
SceneObject* Instantiate(SceneObject* original, Transform* parent = nullptr);
void Destroy(Object* target);
void DontDestroyOnLoad(SceneObject* o);

}  // namespace platform
