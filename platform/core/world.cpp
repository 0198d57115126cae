/*
 * Drives the objects, components, coroutines and scenes of one world. Step() advances the clock,
 * then runs starts, physics steps, updates, coroutines and late updates, and only then carries out
 * queued destroys and scene loads. Components enter through RegisterComponent and sit in lists
 * that go by creation number; Relist keeps the hook lists to what can run now, while Awaken,
 * Enable and Disable call the lifecycle hooks. Destroy marks its target and leaves the deletion to
 * ProcessDestroys. Objects are also indexed by name and tag for the finders.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/event_trace.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/transform.h"

namespace platform {

World::World() {
    // Worlds nest: the new one becomes current, and the destructor hands the place back to the one
    // before.
    previous_ = current_;
    current_ = this;
    auto p = std::make_unique<Scene>();
    p->name_ = "DontDestroyOnLoad";
    p->persistent_ = true;
    p->handle_ = nextSceneHandle_++;
    persistent_ = p.get();
    // Added first, so it stays at the front of scenes_ and its objects come first in Listed's
    // order.
    scenes_.push_back(std::move(p));
}

World::~World() {
    // Clean shutdown: every live object gets OnDisable and OnDestroy.
    shuttingDown_ = true;
    current_ = this;
    for (auto& s : scenes_) {
        std::vector<SceneObject*> roots = s->GetRootGameObjects();
        for (SceneObject* r : roots) DestroyNow(r);
    }
    ProcessDestroys();
    routines_.clear();
    systems_.clear();
    scenes_.clear();
    current_ = previous_ == this ? nullptr : previous_;
}

// --- Frame loop --------------------------------------------------------------

void World::Step(float dt) {
    current_ = this;
    Clock& c = clock_;
    c.unscaledDeltaTime = dt;
    // Only the scaled clock is capped: with the default maximum, a frame of 0.5 s at scale 1 moves
    // time by 1/3 s but unscaledTime by the full 0.5 s.
    c.deltaTime = std::min(dt, c.maximumDeltaTime) * c.timeScale;
    c.unscaledTime += dt;
    c.time += c.deltaTime;
    c.realtime = realClock_ ? realClock_() : c.unscaledTime;
    ++c.frameCount;
    EventTrace::SetClock(c.frameCount, c.time);

    input_.BeginFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin(*this);
    RunStarts();

    // Physics steps on the scaled clock.
    while (c.fixedTime + c.fixedDeltaTime <= c.time + 1e-6) {
        // Advanced before the hooks, so Time::time() inside a step gives that step's own time.
        // From a fresh clock at time 0.05 the steps run at 0.02 and 0.04, and the remaining 0.01
        // waits for a later frame.
        c.fixedTime += c.fixedDeltaTime;
        c.inFixedStep = true;
        RunFixedUpdates();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(*this);
        c.inFixedStep = false;
    }

    // Again, for components made or enabled during the physics steps, so they get Start before
    // this frame's Update.
    RunStarts();
    RunHook(updates_, &Component::Update);
    ResumeRoutines();
    RunHook(lateUpdates_, &Component::LateUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLateUpdate(*this);

    // Deletion waits until the frame's hook passes are over; scene loads follow, then compaction,
    // which closes the holes both leave.
    ProcessDestroys();
    if (!pendingLoads_.empty()) FlushSceneLoads();
    CompactComponents();
    // Indices: a system may create another one while it runs.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd(*this);
}

void World::TakeChangedTransforms(std::vector<Transform*>& out) {
    out.swap(changedTransforms_);
    changedTransforms_.clear();
    for (Transform* t : out) t->reportedTo_ = nullptr;
}

void World::RunFor(float seconds, float dt) {
    // The slack absorbs float rounding: 50 steps of 0.02f add up to just under 1, and without it
    // RunFor(1, 0.02f) from zero would take a 51st. `dt` must be positive, as the loop ends only
    // when unscaledTime has moved far enough.
    const double end = clock_.unscaledTime + seconds - 1e-6;
    while (clock_.unscaledTime < end) Step(dt);
}

// The list holds only what could start now (enabled, on an active object, not
// started), so a level's inactive parts cost nothing here frame after frame.
// As in RunHook, components made during the pass wait for the next one, and
// one listed again during the pass starts at its own turn if that is still to
// come.
void World::RunStarts() {
    const uint64_t last = nextSeq_ - 1;
    uint64_t passed = 0;
    uint64_t version = notStarted_.version();
    for (size_t i = 0;;) {
        // A changed version means that index i may now point at another entry; the place is found
        // again from the last creation number passed.
        if (notStarted_.version() != version) {
            version = notStarted_.version();
            i = notStarted_.After(passed);
        }
        if (i >= notStarted_.size()) break;
        const ComponentList::Entry& e = notStarted_.entries()[i++];
        if (e.seq > last) break;
        passed = e.seq;
        Component* c = e.component;
        if (!c || c->started_ || !c->awoken_ || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
        // Both before Start(): if Start switches the component off and on again, Relist must find
        // it started and not list it a second time.
        c->started_ = true;
        notStarted_.Remove(c->seq_);
        c->Start();
    }
}

// Components made during the pass wait for the next one. The walk goes by
// creation number, so a component listed again during the pass (enabled,
// activated or woken) is called at its own turn when that has not passed yet.
void World::RunHook(ComponentList& list, void (Component::*hook)(), bool wakeSleepers) {
    const uint64_t last = nextSeq_ - 1;
    uint64_t passed = 0;  // creation number of the latest entry looked at
    uint64_t version = list.version();
    size_t i = 0;
    for (;;) {
        // The waker looks before every turn: a sleeper wakes in time for its own.
        if (wakeSleepers && sleepers_ > 0 && waker_) waker_->WakeDueSleepers(*this);
        if (list.version() != version) {
            version = list.version();
            // With 3, 5 and 9 listed and 5 just called, enabling a started component 7 gets it
            // called before 9 in this pass, while enabling 4 leaves it for the next.
            i = list.After(passed);
        }
        if (i >= list.size()) break;
        const ComponentList::Entry& e = list.entries()[i++];
        if (e.seq > last) break;
        passed = e.seq;
        Component* c = e.component;
        // Checked at each turn, since an earlier hook in the same pass may have disabled,
        // deactivated or destroyed the component.
        if (!c || !c->started_ || !c->IsAlive() || !c->enabled_ || !c->gameObject()->activeInHierarchy())
            continue;
        (c->*hook)();
    }
}

void World::RunFixedUpdates() { RunHook(fixedUpdates_, &Component::FixedUpdate, true); }

void World::SleepFixedUpdate(Component* c) {
    // Only a component with a slot may sleep: Unlist gives its count in sleepers_ back, and does
    // nothing for one without.
    if (!c || c->fixedAsleep_ || !(c->hooks_ & kHookFixedUpdate) || !InWorld(c)) return;
    if (c->hooked_) fixedUpdates_.Remove(c->seq_);
    // The flag outlives disabling: Relist reads it and keeps a sleeper out of the fixed list when
    // it is enabled again.
    c->fixedAsleep_ = true;
    ++sleepers_;
}

void World::WakeFixedUpdate(Component* c) {
    if (!c || !c->fixedAsleep_) return;
    c->fixedAsleep_ = false;
    --sleepers_;
    // A sleeper woken while disabled or inactive is listed when it runs again.
    if (c->hooked_) fixedUpdates_.Insert(c->seq_, c);
}

bool World::InWorld(const Component* c) const {
    return c->worldSlot_ < components_.size() && components_[c->worldSlot_] == c;
}

void World::Relist(Component* c) {
    if (!InWorld(c)) return;
    const bool runs = c->enabled_ && c->gameObject()->activeInHierarchy();
    // hooked_ records whether the component is in the lists, so a repeated call changes nothing
    // and no entry is doubled.
    if (runs == c->hooked_) return;
    c->hooked_ = runs;
    const uint64_t seq = c->seq_;
    if (runs) {
        if (!c->started_) notStarted_.Insert(seq, c);
        if ((c->hooks_ & kHookFixedUpdate) && !c->fixedAsleep_) fixedUpdates_.Insert(seq, c);
        if (c->hooks_ & kHookUpdate) updates_.Insert(seq, c);
        if (c->hooks_ & kHookLateUpdate) lateUpdates_.Insert(seq, c);
    } else {
        notStarted_.Remove(seq);
        fixedUpdates_.Remove(seq);
        updates_.Remove(seq);
        lateUpdates_.Remove(seq);
    }
}

void World::RelistSubtree(SceneObject* o) {
    std::vector<SceneObject*> sub;
    CollectSubtree(o, sub);
    for (SceneObject* s : sub)
        for (auto& c : s->components_) Relist(c.get());
}

bool World::FixedUpdateAsleep(const Component* c) const { return c && c->fixedAsleep_; }

const ComponentList& World::TypeList(const void* key, bool (*matches)(Component*)) const {
    if (auto it = typeLists_.find(key); it != typeLists_.end()) return it->second.list;
    // Built on the first query for this type; from then on RegisterComponent and Unlist keep it
    // up. components_ is in creation order, so Add receives rising numbers here.
    TypedList& t = typeLists_[key];
    t.matches = matches;
    for (Component* c : components_)
        if (c && matches(c)) t.list.Add(c->seq_, c);
    listsOfType_.clear();  // every type's memberships are found again with the new list
    return t.list;
}

const std::vector<World::TypedList*>& World::ListsOf(Component* c) const {
    // Keyed by the dynamic type: `matches` is tried on the first component of a class and the
    // answer serves the others, so it must depend on the class alone. The component must still be
    // whole here, which is why Unlist runs before deletion.
    const std::type_index type(typeid(*c));
    if (auto it = listsOfType_.find(type); it != listsOfType_.end()) return it->second;
    std::vector<TypedList*>& lists = listsOfType_[type];
    for (auto& [key, t] : typeLists_)
        if (t.matches(c)) lists.push_back(&t);
    return lists;
}

// --- Lifecycle ---------------------------------------------------------------

void World::RegisterComponent(Component* c) {
    c->worldSlot_ = components_.size();
    c->seq_ = nextSeq_++;
    components_.push_back(c);
    Relist(c);
    for (TypedList* t : ListsOf(c)) t->list.Add(c->seq_, c);
    // While a build is open, Awake waits for EndBuild, so it runs with the surroundings complete.
    // On an inactive object nothing is called now; ActivateChanged wakes the component on first
    // activation.
    if (building_ > 0)
        pendingAwake_.push_back(c);
    else if (c->gameObject()->activeInHierarchy())
        Awaken(c);
}

void World::EndBuild() {
    // Builds nest; only the outermost end wakes what was gathered.
    if (--building_ > 0) return;
    std::vector<Component*> pending;
    pending.swap(pendingAwake_);
    for (Component* c : pending)
        if (c->IsAlive() && c->gameObject()->activeInHierarchy()) Awaken(c);
}

void World::Awaken(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have disabled, deactivated or destroyed its own component, so all three are read
    // afresh. A disabled component on an active object can thus get Awake without OnEnable.
    if (c->enabled_ && c->IsAlive() && c->gameObject()->activeInHierarchy()) Enable(c);
}

void World::Enable(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    c->OnEnable();
}

void World::Disable(Component* c) {
    // Pairs the hooks: OnDisable comes only after an OnEnable, and once for each.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void World::ComponentEnabledChanged(Component* c) {
    Relist(c);
    // During a build only the lists follow the flag; EndBuild reads it when it wakes the
    // component. Disabling a component leaves its coroutines running, unlike deactivating its
    // object.
    if (building_ > 0 || !c->gameObject()->activeInHierarchy()) return;
    if (c->enabled_)
        Awaken(c);
    else
        Disable(c);
}

void World::CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) const {
    out.push_back(o);
    for (Transform* t : o->transform()->children()) CollectSubtree(t->gameObject(), out);
}

void World::ActivateChanged(SceneObject* o, bool wasActive) {
    const bool now = o->activeInHierarchy();
    if (now == wasActive) return;
    // The lists of the whole subtree are settled before the first hook runs, because that hook may
    // already change them again.
    std::vector<SceneObject*> sub;
    CollectSubtree(o, sub);
    for (SceneObject* s : sub)
        for (auto& c : s->components_) Relist(c.get());
    if (building_ > 0) return;
    for (SceneObject* s : sub) {
        if (s->activeInHierarchy() != now) continue;  // an inactive child stays as it was
        // Copy: a hook may add components.
        std::vector<Component*> comps;
        for (auto& c : s->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->IsAlive()) continue;
            if (now) {
                Awaken(c);
            } else {
                Disable(c);
                StopRoutines(c);
            }
        }
    }
}

SceneObject* World::CreateObject(const std::string& name, Transform* parent) {
    // The parent's scene wins, then the active one; with neither, the object lands in the
    // persistent scene and outlives scene changes.
    Scene* s = parent ? parent->gameObject()->scene() : activeScene_;
    if (!s) s = persistent_;
    return CreateObjectIn(*s, name, parent);
}

SceneObject* World::CreateObjectIn(Scene& scene, const std::string& name, Transform* parent) {
    auto o = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject* raw = o.get();
    raw->name_ = name;
    raw->scene_ = &scene;
    raw->world_ = this;
    // Numbers rise and objects are appended, so objects_ stays sorted by place; PlaceOf's binary
    // search depends on that.
    raw->place_ = nextPlace_++;
    scene.objects_.push_back(std::move(o));
    Index(raw);
    raw->AddComponent<Transform>();
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

void World::Destroy(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (dynamic_cast<Transform*>(target)) {
        Log::Error("Destroying the transform component is not allowed; destroy the object instead.");
        return;
    }
    target->MarkDestroyRequested();
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        // The whole subtree reads as destroyed from now on.
        std::vector<SceneObject*> sub;
        CollectSubtree(o, sub);
        for (SceneObject* s : sub) {
            s->MarkDestroyRequested();
            for (auto& c : s->components_) c->MarkDestroyRequested();
        }
    }
    // The token outlives the object: if that is deleted before its turn, say with its root by
    // RemoveScene, ProcessDestroys finds a null target and moves on. Only the target is queued,
    // since DestroyNow takes the children itself.
    destroyQueue_.push_back(target->Token());
}

void World::ProcessDestroys() {
    // Destroy hooks may destroy more; loop until quiet.
    while (!destroyQueue_.empty()) {
        std::vector<std::shared_ptr<LifeToken>> batch;
        batch.swap(destroyQueue_);
        for (auto& token : batch) {
            Object* t = token->target;
            if (!t) continue;
            if (auto* o = dynamic_cast<SceneObject*>(t))
                DestroyNow(o);
            else if (auto* c = dynamic_cast<Component*>(t))
                DestroyComponentNow(c);
        }
    }
    SweepIndex();
}

void World::DestroyComponentNow(Component* c) {
    if (!c->Token()->target) return;
    c->MarkDestroyRequested();
    // OnDisable comes first, then OnDestroy, and the latter only for a component that has had
    // Awake.
    Disable(c);
    StopRoutines(c);
    if (c->awoken_) c->OnDestroy();
    // Has to come before the erase below, which deletes the component while the lists would still
    // point to it.
    Unlist(c);
    std::erase(pendingAwake_, c);
    SceneObject* o = c->gameObject();
    auto& v = o->components_;
    auto ci = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
    if (ci != v.end()) v.erase(ci);
}

// A scene keeps its objects in the order they arrived, which is the order of
// their place numbers: an object is found by halving, not by a walk.
std::vector<std::unique_ptr<SceneObject>>::iterator World::PlaceOf(
    std::vector<std::unique_ptr<SceneObject>>& objs, const SceneObject* o) {
    auto it = std::lower_bound(
        objs.begin(), objs.end(), o->place_,
        [](const std::unique_ptr<SceneObject>& p, uint64_t place) { return p->place_ < place; });
    return it != objs.end() && it->get() == o ? it : objs.end();
}

void World::DestroyNow(SceneObject* o) {
    if (!o->Token()->target) return;
    // Children first.
    std::vector<Transform*> kids = o->transform()->children();
    // Walks a copy, because each child takes itself out of the children list when it detaches.
    for (Transform* k : kids) DestroyNow(k->gameObject());
    o->MarkDestroyRequested();
    for (auto& c : o->components_) c->MarkDestroyRequested();
    // All the OnDisable calls are made before the first OnDestroy, and nothing is deleted until
    // both rounds are over, so hooks still find the sibling components in place.
    for (auto& c : o->components_) Disable(c.get());
    for (auto& c : o->components_) {
        StopRoutines(c.get());
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
    for (auto& c : o->components_) {
        Unlist(c.get());
        std::erase(pendingAwake_, c.get());
    }
    // Drops the pointer the parent holds. The components have no slots any more, so the relisting
    // this can trigger passes them by.
    o->transform()->SetParent(nullptr, false);
    NoteUnindexed(o);
    auto& objs = o->scene_->objects_;
    auto it = PlaceOf(objs, o);
    if (it != objs.end()) objs.erase(it);  // deletes the object and its components
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    Transform* root = object->transform()->root();
    if (root != object->transform()) {
        Log::Warning("DontDestroyOnLoad only works for root objects.");
        return;
    }
    std::vector<SceneObject*> sub;
    CollectSubtree(object, sub);
    for (SceneObject* so : sub) {
        Scene* from = so->scene_;
        if (from == persistent_) continue;
        // Looked up under the old number, then renumbered: appended with its old place, the object
        // could break the rising order in the persistent scene.
        auto it = PlaceOf(from->objects_, so);
        if (it == from->objects_.end()) continue;
        so->place_ = nextPlace_++;
        persistent_->objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        so->scene_ = persistent_;
    }
}

void World::DiscardBuilt(Scene& scene, size_t keepFirst) {
    // Works from the back, so the first keepFirst objects stay. No OnDisable or OnDestroy is
    // called, and leaving pendingAwake_ keeps EndBuild from touching deleted components.
    while (scene.objects_.size() > keepFirst) {
        SceneObject* o = scene.objects_.back().get();
        for (auto& c : o->components_) {
            Unlist(c.get());
            std::erase(pendingAwake_, c.get());
        }
        o->transform()->SetParent(nullptr, false);
        // Children may lie further forward and be kept, so they are cut loose rather than left
        // with a dead parent.
        for (Transform* k : std::vector<Transform*>(o->transform()->children())) k->SetParent(nullptr, false);
        NoteUnindexed(o);
        scene.objects_.pop_back();
    }
    SweepIndex();
}

// --- Routines ----------------------------------------------------------------

RoutineId World::StartRoutine(Component* owner, Routine r) {
    if (!owner || !owner->IsAlive() || !r.Valid() || r.Done()) return 0;
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner->gameObject()->name() +
                   "' is inactive!");
        return 0;
    }
    auto runner = std::make_unique<RoutineRunner>();
    runner->owner = owner;
    runner->id = nextRoutineId_++;
    runner->startFrame = clock_.frameCount;
    runner->top = std::move(r);
    runner->top.handle().promise().runner = runner.get();
    runner->leaf = runner->top.handle();
    RoutineRunner* raw = runner.get();
    routines_.push_back(std::move(runner));
    // Runs up to the first suspension before StartRoutine returns. `raw` is used because the
    // coroutine may start others and grow routines_, which moves the unique_ptrs but not the
    // runners.
    raw->Step();  // first resumption happens at start
    return raw->id;
}

void World::StopRoutine(Component* owner, RoutineId id) {
    // Only marked: a coroutine may be stopping itself, and its frame must not be freed while it
    // runs. ResumeRoutines erases it later.
    for (auto& r : routines_)
        if (r->owner == owner && r->id == id) r->stopped = true;
}

void World::StopRoutines(Component* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) r->stopped = true;
}

int World::RoutineCount(const Component* owner) const {
    int n = 0;
    for (auto& r : routines_)
        if (r->owner == owner && !r->stopped && !r->finished) ++n;
    return n;
}

void World::ResumeRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRunner* r = routines_[i].get();
        // Comes before the owner is read: DestroyNow and DestroyComponentNow stop an owner's
        // coroutines, so after them the pointer may be dead.
        if (r->stopped || r->finished) continue;
        if (r->startFrame == clock_.frameCount) continue;  // its first resumption was its start
        if (!r->owner->IsAlive()) {
            r->stopped = true;
            continue;
        }
        r->Step();
    }
    // A runner that is still executing is kept until a later pass.
    std::erase_if(routines_, [](auto& r) { return (r->stopped || r->finished) && !r->running; });
}

// --- Finding -----------------------------------------------------------------

void World::Index(SceneObject* o) {
    byName_[o->name_].emplace_back(o);
    byTag_[o->tag_].emplace_back(o);
}

void World::NoteUnindexed(const SceneObject* o) {
    staleNames_.insert(o->name_);
    staleTags_.insert(o->tag_);
}

void World::SweepIndex() {
    // Once per destroy pass, each name or tag that lost an object: a key
    // shared by many objects is walked once, not once per object.
    const auto sweep = [](ObjectIndex& index, std::unordered_set<std::string>& keys) {
        for (const std::string& k : keys)
            if (auto it = index.find(k); it != index.end()) {
                std::erase_if(it->second, [](const Ref<SceneObject>& r) { return !r.GetEvenIfDying(); });
                if (it->second.empty()) index.erase(it);
            }
        keys.clear();
    };
    sweep(byName_, staleNames_);
    sweep(byTag_, staleTags_);
}

void World::Reindex(SceneObject* o, const std::string& from, const std::string& to, bool tag) {
    ObjectIndex& index = tag ? byTag_ : byName_;
    if (auto it = index.find(from); it != index.end()) {
        // Looked for from the back: an object is usually renamed or tagged
        // just after it was made, so this costs O(1) however long the list.
        std::vector<Ref<SceneObject>>& v = it->second;
        for (size_t i = v.size(); i-- > 0;)
            if (v[i].GetEvenIfDying() == o) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        if (v.empty()) index.erase(it);
    }
    // Goes to the end whatever its age, so these lists are not in scene order; Listed sorts what
    // it returns.
    index[to].emplace_back(o);
}

std::vector<SceneObject*> World::Listed(ObjectIndex& index, const std::string& key) const {
    std::vector<SceneObject*> out;
    auto it = index.find(key);
    if (it == index.end()) return out;
    std::erase_if(it->second, [](const Ref<SceneObject>& r) { return !r.GetEvenIfDying(); });
    for (const Ref<SceneObject>& r : it->second)
        if (SceneObject* o = r.Get(); o && o->activeInHierarchy()) out.push_back(o);
    if (out.size() > 1) {
        // Scene order first, then the order of arrival in the scene.
        auto sceneIndex = [this](const Scene* s) {
            for (size_t i = 0; i < scenes_.size(); ++i)
                if (scenes_[i].get() == s) return i;
            return scenes_.size();
        };
        std::stable_sort(out.begin(), out.end(), [&](const SceneObject* a, const SceneObject* b) {
            // An object with place 12 in the first scene comes before one with place 3 in the
            // second; places decide only within a scene.
            const size_t sa = sceneIndex(a->scene_), sb = sceneIndex(b->scene_);
            return sa != sb ? sa < sb : a->place_ < b->place_;
        });
    }
    return out;
}

size_t World::IndexEntries() const {
    size_t n = 0;
    for (const ObjectIndex* index : {&byName_, &byTag_})
        for (const auto& [key, list] : *index) n += list.size();
    return n;
}

SceneObject* World::FindWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found = Listed(byTag_, tag);
    return found.empty() ? nullptr : found.front();
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    return Listed(byTag_, tag);
}

SceneObject* World::Find(const std::string& path) const {
    // A bare name matches an active object at any depth. With a slash the first part must be a
    // root: "A/B/C" tries each active root "A" for "B/C" until one has it, and the object found
    // may itself be inactive.
    const size_t slash = path.find('/');
    if (slash == std::string::npos) {
        std::vector<SceneObject*> found = Listed(byName_, path);
        return found.empty() ? nullptr : found.front();
    }
    const std::string rest = path.substr(slash + 1);
    for (SceneObject* o : Listed(byName_, path.substr(0, slash)))
        if (!o->transform()->parent())
            if (Transform* t = o->transform()->Find(rest)) return t->gameObject();
    return nullptr;
}

// --- Scenes ------------------------------------------------------------------

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->transform()->parent()) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Scene::AllObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_) out.push_back(o.get());
    return out;
}

int World::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

void World::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (BuildIndexOf(name) < 0) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    // Only queued: the current scene stays whole until FlushSceneLoads, which Step calls after the
    // destroys.
    pendingLoads_.push_back({name, mode});
}

void World::LoadScene(int index, LoadSceneMode mode) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        Log::Error("Cannot load scene: invalid scene index " + std::to_string(index) + ".");
        return;
    }
    pendingLoads_.push_back({buildList_[static_cast<size_t>(index)], mode});
}

void World::FlushSceneLoads() {
    while (!pendingLoads_.empty()) {
        std::vector<PendingLoad> loads;
        // A load asked for while these run lands in the emptied queue and is done by the outer
        // loop in the same flush.
        loads.swap(pendingLoads_);
        for (const PendingLoad& l : loads) DoLoad(l);
    }
    CompactComponents();
}

void World::Unlist(Component* c) {
    if (!InWorld(c)) return;
    // Left as a hole so that the slots of the others stay right; CompactComponents closes it.
    components_[c->worldSlot_] = nullptr;
    ++componentHoles_;
    if (c->hooked_) {
        fixedUpdates_.Remove(c->seq_);
        updates_.Remove(c->seq_);
        lateUpdates_.Remove(c->seq_);
        c->hooked_ = false;
    }
    if (c->fixedAsleep_) {
        c->fixedAsleep_ = false;
        --sleepers_;
    }
    notStarted_.Remove(c->seq_);
    for (TypedList* t : ListsOf(c)) t->list.Remove(c->seq_);
}

// Holes are closed once they are half of a list, so a destroy does not cost a
// walk over the whole world.
void World::CompactComponents() {
    fixedUpdates_.Compact();
    updates_.Compact();
    lateUpdates_.Compact();
    notStarted_.Compact();
    for (auto& [key, t] : typeLists_) t.list.Compact();
    // With 100 slots, 49 holes are left alone (98 < 100) and 50 are closed.
    if (componentHoles_ == 0 || componentHoles_ * 2 < components_.size()) return;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldSlot_ = i;
    componentHoles_ = 0;
}

void World::RemoveScene(Scene* s) {
    for (SceneObject* r : s->GetRootGameObjects()) DestroyNow(r);
    // Destroys that the hooks queued must be done before the scene they may belong to is deleted
    // below.
    ProcessDestroys();
    if (activeScene_ == s) activeScene_ = nullptr;
    std::erase_if(scenes_, [s](auto& p) { return p.get() == s; });
}

void World::DoLoad(const PendingLoad& load) {
    if (load.mode == LoadSceneMode::Single) {
        std::vector<Scene*> outgoing;
        for (auto& s : scenes_)
            if (!s->persistent_) outgoing.push_back(s.get());
        for (Scene* s : outgoing) RemoveScene(s);
    }
    auto sc = std::make_unique<Scene>();
    Scene* s = sc.get();
    s->name_ = load.name;
    s->buildIndex_ = BuildIndexOf(load.name);
    s->handle_ = nextSceneHandle_++;
    scenes_.push_back(std::move(sc));
    if (load.mode == LoadSceneMode::Single || !activeScene_) activeScene_ = s;

    BeginBuild();
    std::string error = factory_ ? factory_(*this, *s) : std::string();
    // With "A" good before, a good single load of "B" leaves goodBeforeLoad_ = "A" and
    // lastGoodScene_ = "B", so a later FailSceneLoad for "B" can go back to "A".
    goodBeforeLoad_ = lastGoodScene_;
    if (!error.empty()) {
        // Done before EndBuild, so the discarded components are never woken. The scene itself
        // stays, emptied and carrying its error, and listeners are still told.
        DiscardBuilt(*s, 0);
        Log::Error(error);
        s->loadError_ = error;
        loadFailure_ = error;
        failedScene_ = load.name;
    } else if (load.mode == LoadSceneMode::Single) {
        lastGoodScene_ = load.name;
    }
    EndBuild();
    ++loadsDone_;
    // Listeners hear of it after the built components' Awake and OnEnable, but before their Start,
    // which waits for the next RunStarts.
    sceneLoaded.Raise(s, load.mode);
}

void World::FailSceneLoad(Scene& scene, const std::string& error) {
    Log::Error(error);
    if (scene.loadError_.empty()) scene.loadError_ = error;
    loadFailure_ = error;
    failedScene_ = scene.name_;
    if (lastGoodScene_ == scene.name_) lastGoodScene_ = goodBeforeLoad_;
}

void World::UnloadScene(const std::string& name) {
    // Takes effect at once, unlike LoadScene.
    if (Scene* s = GetSceneByName(name); s && !s->persistent_) RemoveScene(s);
}

bool World::SetActiveScene(Scene* s) {
    if (!s || s->persistent_) return false;
    activeScene_ = s;
    return true;
}

Scene* World::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && !s->persistent_) return s.get();
    return nullptr;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (!s->persistent_) out.push_back(s.get());
    return out;
}

// --- Services ----------------------------------------------------------------

Prefs& World::prefs() {
    if (!prefs_) prefs_ = Prefs::InMemory();
    return *prefs_;
}

void World::SetPrefs(std::unique_ptr<Prefs> p) { prefs_ = std::move(p); }

void World::SetPaused(bool paused) {
    const size_t n = components_.size();
    // Goes by index up to the old count: a hook may add components, which are not told. Disabled
    // ones are told too, provided they had Awake.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = components_[i]; c && c->IsAlive() && c->awoken_) c->OnApplicationPause(paused);
}

Services& ProcessServices() {
    static Services s;
    return s;
}
Services* WorldServices() {
    World* w = World::Current();
    return w ? &w->services() : nullptr;
}
Services& CurrentServices() {
    Services* w = WorldServices();
    return w ? *w : ProcessServices();
}

// --- Static views ------------------------------------------------------------

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    World::Current()->LoadScene(name, mode);
}
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    World::Current()->LoadScene(buildIndex, mode);
}
Scene* SceneManager::GetActiveScene() { return World::Current()->ActiveScene(); }
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(World::Current()->buildList().size());
}

SceneObject* Instantiate(SceneObject* original, Transform* parent) {
    return World::Current()->Instantiate(original, parent);
}
void Destroy(Object* target) { World::Current()->Destroy(target); }
void DontDestroyOnLoad(SceneObject* o) { World::Current()->DontDestroyOnLoad(o); }

}  // namespace platform
