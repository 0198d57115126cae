/*
 * Plays a controller definition on one object: each frame it steps the layers, picks transitions,
 * mixes the layer poses over a rest pose and writes the result to the transform. Calls that set
 * parameters, states or weights go through Ready, which loads the definition on demand, and then
 * only change the AnimatorRuntime they share. Advance is where those changes show: it steps the
 * layers in index order while gathering events, composes and writes the pose, and runs the event
 * handlers last. An unknown name or layer gives one warning and leaves playback as it was.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/anim/animator_controller.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace platform {

using namespace anim;

// The casts pick the overloads that take a name; the member name alone would not say which of the
// two is meant.
GLOOPA_COMPONENT(Animator, "Animator") {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Method("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
    t.Method("ResetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger));
}

namespace {

// One sample of the animated channels. A flag tells whether the channel is animated at all;
// without it the value is neutral, except in LayerRuntime::from, where StartBlend fills in values
// and leaves the flags false.
struct Pose {
    bool hasScale = false, hasPosition = false, hasRotation = false;
    Vec3 scale{1};
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

// An event due in this step. Both pointers lead into the ControllerDef, so a list of these must
// not outlive the definition.
struct PendingEvent {
    float when;  // seconds into the state, for ordering within a frame
    const EventDef* def;
    const StateDef* state;
};

// Maps the unwrapped state time to a time on the keys. With a duration of 2, a looping state turns
// 4.5 into 0.5 and -0.5 into 1.5, while a non-looping one holds at 2. The zero-duration exit keeps
// fmod from dividing by zero.
float LocalTime(const StateDef& s, float t) {
    if (s.duration <= 0) return 0;
    if (s.loop) {
        float m = std::fmod(t, s.duration);
        return m < 0 ? m + s.duration : m;
    }
    return std::clamp(t, 0.f, s.duration);
}

Pose StatePose(const StateDef& s, float t) {
    const float lt = LocalTime(s, t);
    Pose p;
    if (s.scale.present()) p.hasScale = true, p.scale = s.scale.Sample(lt, s.smooth);
    if (s.position.present()) p.hasPosition = true, p.position = s.position.Sample(lt, s.smooth);
    // The angles are interpolated first and turned into a quaternion afterwards, so keys a full
    // turn apart make the object spin; blending between quaternions would show no movement.
    if (s.rotation.present()) p.hasRotation = true, p.rotation = math::Euler(s.rotation.Sample(lt, s.smooth));
    return p;
}

// Occurrences of the moments `e + k * period` (k >= 0) inside (a, b], or
// [a, b] when `inclusive`; capped so a huge time step cannot flood handlers.
int Crossings(float e, float period, float a, float b, bool inclusive) {
    if (b < a) return 0;
    // Both ends are measured in periods from e, which puts the moments on whole numbers. For e =
    // 0.5, period = 2 and the span (0.4, 2.6], lo is -0.05 and hi is 1.05, so n is 2: the moments
    // 0.5 and 2.5.
    const double lo = (static_cast<double>(a) - e) / period;
    const double hi = (static_cast<double>(b) - e) / period;
    int n = static_cast<int>(std::floor(hi) - std::floor(lo));
    // The plain difference would also count negative k: lo = -2.5 and hi = 1.05 give 4 there, but
    // only k = 0 and k = 1 exist.
    if (lo < 0) n = static_cast<int>(std::floor(hi)) + 1;  // k starts at 0
    if (hi < 0) n = 0;
    // A moment exactly at a belongs to the previous step, except when there was none. A negative
    // lo needs no correction, as its first moment lies after a.
    if (inclusive && lo >= 0 && lo == std::floor(lo)) ++n;
    return std::clamp(n, 0, 64);
}

// Appends the events passed while the state time went from a to b. `fresh` makes the start
// inclusive, so an event at time 0 fires on a state's first step. The output is grouped by event,
// not ordered by time; Advance sorts it.
void CollectEvents(const StateDef& s, float a, float b, bool fresh, std::vector<PendingEvent>& out) {
    const float dur = s.duration;
    for (const EventDef& ev : s.events) {
        // A state that does not repeat passes each moment once. Its time keeps growing beyond the
        // duration, so a later step has a past the event and cannot fire it again.
        if (!s.loop || dur <= 0) {
            const float e = ev.atEnd ? dur : ev.t;
            // Playback holds at the duration, so an event placed later than that is never reached.
            if (e > dur) continue;
            const bool after = fresh ? a <= e : a < e;
            if (after && e <= b) out.push_back({e, &ev, &s});
            continue;
        }
        if (ev.atEnd) {
            // The end of each pass: k * dur for k >= 1.
            const int n = Crossings(dur, dur, a, b, false);
            for (int k = 0; k < n; ++k) out.push_back({dur * (std::floor(a / dur) + 1 + k), &ev, &s});
        } else {
            // An event time beyond the duration wraps into the pass: 2.5 in a loop of 2 seconds
            // fires at 0.5.
            const float e = std::fmod(std::max(ev.t, 0.f), dur);
            const int n = Crossings(e, dur, a, b, fresh);
            // Jumps over the passes already behind a: with e = 0.5, dur = 2 and a = 3, ceil(1.25)
            // is 2 and the first moment is 4.5.
            const float first = e + dur * std::max(0.f, std::ceil((a - e) / dur));
            for (int k = 0; k < n; ++k) out.push_back({first + dur * k, &ev, &s});
        }
    }
}

// Tells whether a transition's exit time, in state durations, lets it go in this step. A state
// without length has always reached its end.
bool ExitReached(const StateDef& s, float a, float b, float exitTime, bool fresh) {
    if (s.duration <= 0) return true;
    const float na = a / s.duration, nb = b / s.duration;
    // Here the answer stays true once the point is passed, so the transition may still wait for
    // its conditions. In a loop with an exit time below 1 it is true only in the step that crosses
    // the point: 0.75 of a 2 second loop is met at 1.5, 3.5 and so on, and conditions must hold
    // right then.
    if (!s.loop || exitTime >= 1.f) return nb >= exitTime;
    return Crossings(exitTime, 1.f, na, nb, fresh) > 0;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }

}  // namespace

// Playback state of one layer. `state` indexes the layer's states and is used without a range
// check, so write only indices that came from the definition.
struct LayerRuntime {
    int state = 0;
    float time = 0;     // seconds into the state, not wrapped
    bool fresh = true;  // entered and not yet advanced: events at the start time fire
    float weight = 1;
    bool blending = false;
    float blendElapsed = 0, blendDuration = 0;
    Pose from;     // pose blended out of (channels filled in)
    Pose fromOwn;  // which channels the pose blended out of really had
    Pose out;      // this frame's pose of the layer
};

// Everything one Animator changes while playing. `floats` and `bools` both have one slot per
// parameter, so a parameter's index fits either. The rest pose is the object's local transform as
// it was when the controller loaded.
struct AnimatorRuntime {
    std::shared_ptr<const ControllerDef> def;
    bool loadTried = false;
    std::string loadedName;
    std::vector<float> floats;
    std::vector<char> bools;  // bools and triggers
    std::vector<LayerRuntime> layers;
    // Names already warned about, per controller (every animator sharing a
    // controller warns once), or per animator when none loaded.
    std::set<std::string> localWarned;
    Vec3 restScale{1}, restPosition{0};
    Quat restRotation{1, 0, 0, 0};
};

namespace {

std::set<std::string>& WarnedSet(AnimatorRuntime& rt) {
    static std::map<const ControllerDef*, std::set<std::string>> perController;
    if (!rt.def) return rt.localWarned;
    return perController[rt.def.get()];
}

// The key decides what counts as the same warning. Its prefix ("p:", "t:", "l:" and so on) keeps a
// parameter and a state of the same name apart in the one set.
void WarnOnce(AnimatorRuntime& rt, const std::string& key, const std::string& text) {
    if (WarnedSet(rt).insert(key).second) Log::Warning(text);
}

// Computes the layer's pose at its present time and changes nothing. During a blend, a channel of
// the new state moves from the `from` value to its own, and a channel only the old pose had is
// held until the blend ends, then drops out.
Pose EvaluateLayer(const LayerDef& ld, const LayerRuntime& L) {
    Pose s = StatePose(ld.states[static_cast<size_t>(L.state)], L.time);
    if (!L.blending || L.blendDuration <= 0) return s;
    // The share of the new state: 0.1 s into a 0.4 s blend gives 0.25.
    const float w = math::Clamp01(L.blendElapsed / L.blendDuration);
    Pose r;
    if (s.hasScale)
        r.hasScale = true, r.scale = math::Lerp(L.from.scale, s.scale, w);
    else if (L.fromOwn.hasScale)
        r.hasScale = true, r.scale = L.from.scale;
    if (s.hasPosition)
        r.hasPosition = true, r.position = math::Lerp(L.from.position, s.position, w);
    else if (L.fromOwn.hasPosition)
        r.hasPosition = true, r.position = L.from.position;
    if (s.hasRotation)
        r.hasRotation = true, r.rotation = Slerp(L.from.rotation, s.rotation, w);
    else if (L.fromOwn.hasRotation)
        r.hasRotation = true, r.rotation = L.from.rotation;
    return r;
}

}  // namespace

Animator::Animator() : rt_(std::make_unique<AnimatorRuntime>()) {}
Animator::~Animator() = default;

int Animator::StringToHash(const std::string& name) { return HashName(name); }

namespace {

// Loads the controller the first time it is needed. Returns the def or null.
const ControllerDef* Ready(Animator& a, AnimatorRuntime& rt) {
    // A controller name changed by code loads the new controller afresh.
    if (rt.loadTried && rt.loadedName != a.controller) {
        rt.def.reset();
        rt.loadTried = false;
    }
    if (rt.def) return rt.def.get();
    // A failed load is not tried again until the name changes, or each call would repeat it. An
    // empty name does not count as a try, so a name assigned later still loads.
    if (rt.loadTried || a.controller.empty()) return nullptr;
    rt.loadTried = true;
    rt.loadedName = a.controller;
    rt.def = ControllerLibrary::Get().Load(a.controller);
    if (!rt.def) return nullptr;
    const ControllerDef& d = *rt.def;
    rt.floats.assign(d.parameters.size(), 0.f);
    rt.bools.assign(d.parameters.size(), 0);
    for (size_t i = 0; i < d.parameters.size(); ++i) {
        rt.floats[i] = d.parameters[i].defaultFloat;
        rt.bools[i] = d.parameters[i].defaultBool;
    }
    rt.layers.resize(d.layers.size());
    for (size_t i = 0; i < d.layers.size(); ++i) {
        rt.layers[i].state = d.layers[i].defaultState;
        rt.layers[i].weight = d.layers[i].weight;
    }
    // Advance composes on top of this pose, so the object should stand in its unanimated position
    // when the first call loads the controller. Without an object the neutral values stay.
    if (Transform* t = a.gameObject() ? a.transform() : nullptr) {
        rt.restScale = t->localScale();
        rt.restPosition = t->localPosition();
        rt.restRotation = t->localRotation();
    }
    return rt.def.get();
}

const char* TypeName(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "float";
        case ParamType::Bool:
            return "bool";
        case ParamType::Trigger:
            return "trigger";
    }
    return "?";
}

// Gives the index of a parameter of the wanted type, or -1, which callers take as "do nothing" or
// a zero result. The type check matters because triggers and bools share one array.
int ParamByName(Animator& a, AnimatorRuntime& rt, const std::string& name, ParamType type) {
    const ControllerDef* d = Ready(a, rt);
    if (!d) return -1;
    const int i = d->FindParameter(name);
    if (i < 0) {
        WarnOnce(rt, "p:" + name,
                 "Animator: parameter '" + name + "' does not exist in controller '" + d->name + "'");
        return -1;
    }
    if (d->parameters[static_cast<size_t>(i)].type != type) {
        WarnOnce(
            rt, "t:" + name,
            "Animator: parameter '" + name + "' of controller '" + d->name + "' is not a " + TypeName(type));
        return -1;
    }
    return i;
}

// Finds the name behind the id and goes on through ParamByName, so ids and names share the type
// check and its warning.
int ParamById(Animator& a, AnimatorRuntime& rt, int id, ParamType type) {
    const ControllerDef* d = Ready(a, rt);
    if (!d) return -1;
    const int i = d->FindParameterHash(id);
    if (i < 0) {
        WarnOnce(rt, "h:" + std::to_string(id),
                 "Animator: no parameter with id " + std::to_string(id) + " in controller '" + d->name + "'");
        return -1;
    }
    return ParamByName(a, rt, d->parameters[static_cast<size_t>(i)].name, type);
}

}  // namespace

// The trigger stays set until a transition that asks for it fires or ResetTrigger clears it.
// Setting it twice before that counts once.
void Animator::SetTrigger(const std::string& name) {
    if (int i = ParamByName(*this, *rt_, name, ParamType::Trigger); i >= 0)
        rt_->bools[static_cast<size_t>(i)] = 1;
}
void Animator::SetTrigger(int id) {
    if (int i = ParamById(*this, *rt_, id, ParamType::Trigger); i >= 0)
        rt_->bools[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParamByName(*this, *rt_, name, ParamType::Trigger); i >= 0)
        rt_->bools[static_cast<size_t>(i)] = 0;
}
void Animator::ResetTrigger(int id) {
    if (int i = ParamById(*this, *rt_, id, ParamType::Trigger); i >= 0)
        rt_->bools[static_cast<size_t>(i)] = 0;
}
void Animator::SetBool(const std::string& name, bool v) {
    if (int i = ParamByName(*this, *rt_, name, ParamType::Bool); i >= 0)
        rt_->bools[static_cast<size_t>(i)] = v;
}
void Animator::SetBool(int id, bool v) {
    if (int i = ParamById(*this, *rt_, id, ParamType::Bool); i >= 0) rt_->bools[static_cast<size_t>(i)] = v;
}
// The const_cast is needed because a mere read may load the controller or record a warning. Asking
// for a trigger here is a type mismatch and yields false.
bool Animator::GetBool(const std::string& name) const {
    auto* self = const_cast<Animator*>(this);
    const int i = ParamByName(*self, *rt_, name, ParamType::Bool);
    return i >= 0 && rt_->bools[static_cast<size_t>(i)];
}
bool Animator::GetBool(int id) const {
    auto* self = const_cast<Animator*>(this);
    const int i = ParamById(*self, *rt_, id, ParamType::Bool);
    return i >= 0 && rt_->bools[static_cast<size_t>(i)];
}
void Animator::SetFloat(const std::string& name, float v) {
    if (int i = ParamByName(*this, *rt_, name, ParamType::Float); i >= 0)
        rt_->floats[static_cast<size_t>(i)] = v;
}
void Animator::SetFloat(int id, float v) {
    if (int i = ParamById(*this, *rt_, id, ParamType::Float); i >= 0) rt_->floats[static_cast<size_t>(i)] = v;
}
float Animator::GetFloat(const std::string& name) const {
    auto* self = const_cast<Animator*>(this);
    const int i = ParamByName(*self, *rt_, name, ParamType::Float);
    return i >= 0 ? rt_->floats[static_cast<size_t>(i)] : 0.f;
}
float Animator::GetFloat(int id) const {
    auto* self = const_cast<Animator*>(this);
    const int i = ParamById(*self, *rt_, id, ParamType::Float);
    return i >= 0 ? rt_->floats[static_cast<size_t>(i)] : 0.f;
}

// Unlike the setters and getters, this asks without warning about a missing name, and it does not
// look at the type.
bool Animator::HasParameter(const std::string& name) const {
    const ControllerDef* d = Ready(*const_cast<Animator*>(this), *rt_);
    return d && d->FindParameter(name) >= 0;
}

bool Animator::isReady() const { return Ready(*const_cast<Animator*>(this), *rt_) != nullptr; }

int Animator::layerCount() const {
    const ControllerDef* d = Ready(*const_cast<Animator*>(this), *rt_);
    return d ? static_cast<int>(d->layers.size()) : 0;
}

namespace {
LayerRuntime* LayerAt(AnimatorRuntime& rt, int layer) {
    if (layer < 0 || static_cast<size_t>(layer) >= rt.layers.size()) return nullptr;
    return &rt.layers[static_cast<size_t>(layer)];
}

// Starts a state at a fraction of its length: 0.25 of a 2 second state is 0.5 s. Setting `fresh`
// lets an event exactly at that time fire in the next step.
void EnterState(const LayerDef& ld, LayerRuntime& L, int state, float normalizedTime) {
    L.state = state;
    L.time = normalizedTime * ld.states[static_cast<size_t>(state)].duration;
    L.fresh = true;
}
}  // namespace

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    const ControllerDef* d = Ready(*this, *rt_);
    if (!d) return;
    LayerRuntime* L = LayerAt(*rt_, layer);
    if (!L) {
        WarnOnce(*rt_, "l:" + std::to_string(layer),
                 "Animator: controller '" + d->name + "' has no layer " + std::to_string(layer));
        return;
    }
    const LayerDef& ld = d->layers[static_cast<size_t>(layer)];
    const int s = ld.FindState(state);
    if (s < 0) {
        WarnOnce(*rt_, "s:" + std::to_string(layer) + ":" + state,
                 "Animator: state '" + state + "' does not exist in layer " + std::to_string(layer) +
                     " of controller '" + d->name + "'");
        return;
    }
    // Play cuts straight to the state. A blend left running would mix the old `from` pose into it.
    // The object itself moves only at the next Advance.
    L->blending = false;
    EnterState(ld, *L, s, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const ControllerDef* d = Ready(*this, *rt_);
    if (!d) return;
    if (!LayerAt(*rt_, layer)) return Play(std::string(), layer, normalizedTime);  // warns about the layer
    const int s = d->layers[static_cast<size_t>(layer)].FindStateHash(stateHash);
    if (s < 0) {
        WarnOnce(
            *rt_, "sh:" + std::to_string(stateHash),
            "Animator: no state with id " + std::to_string(stateHash) + " in controller '" + d->name + "'");
        return;
    }
    // State names are unique within a layer, so the call by name finds the same state again.
    Play(d->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name, layer, normalizedTime);
}

void Animator::SetLayerWeight(int layer, float w) {
    const ControllerDef* d = Ready(*this, *rt_);
    if (!d) return;
    LayerRuntime* L = LayerAt(*rt_, layer);
    if (!L) {
        WarnOnce(*rt_, "l:" + std::to_string(layer),
                 "Animator: controller '" + d->name + "' has no layer " + std::to_string(layer));
        return;
    }
    if (layer > 0) L->weight = math::Clamp01(w);  // the base layer always counts fully
}

float Animator::GetLayerWeight(int layer) const {
    Ready(*const_cast<Animator*>(this), *rt_);
    LayerRuntime* L = LayerAt(*rt_, layer);
    return L ? L->weight : 0.f;
}

std::string Animator::CurrentStateName(int layer) const {
    const ControllerDef* d = Ready(*const_cast<Animator*>(this), *rt_);
    LayerRuntime* L = LayerAt(*rt_, layer);
    if (!d || !L) return "";
    return d->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(L->state)].name;
}

float Animator::CurrentStateNormalizedTime(int layer) const {
    const ControllerDef* d = Ready(*const_cast<Animator*>(this), *rt_);
    LayerRuntime* L = LayerAt(*rt_, layer);
    if (!d || !L) return 0.f;
    const float dur = d->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(L->state)].duration;
    // The time is not wrapped: 2.5 means halfway through the third pass of a loop. A state without
    // length reports 1, as finished.
    return dur > 0 ? L->time / dur : 1.f;
}

bool Animator::IsInTransition(int layer) const {
    Ready(*const_cast<Animator*>(this), *rt_);
    LayerRuntime* L = LayerAt(*rt_, layer);
    return L && L->blending;
}

void Animator::Awake() {
    if (controller.empty()) Log::Warning("Animator on '" + gameObject()->name() + "' names no controller");
    Ready(*this, *rt_);
}

void Animator::Update() {
    if (World* w = world()) Advance(w->clock().deltaTime);
}

namespace {

// True when all conditions hold, and so also for an empty list, which leaves a transition to its
// exit time alone. It only reads triggers; Advance clears them once a transition is chosen.
bool ConditionsHold(const TransitionDef& td, const AnimatorRuntime& rt) {
    for (const ConditionDef& c : td.conditions) {
        const size_t p = static_cast<size_t>(c.parameter);
        switch (c.mode) {
            case ConditionMode::Trigger:
            case ConditionMode::True:
                if (!rt.bools[p]) return false;
                break;
            case ConditionMode::False:
                if (rt.bools[p]) return false;
                break;
            case ConditionMode::Greater:
                // Both comparisons are strict: a value equal to the threshold satisfies neither
                // Greater nor Less.
                if (!(rt.floats[p] > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(rt.floats[p] < c.threshold)) return false;
                break;
        }
    }
    return true;
}

// The pose a blend starts from: the layer's current output, with the channels
// it lacks taken from the object (override layers) or left neutral (additive).
void StartBlend(LayerRuntime& L, const LayerDef& ld, const Transform* t, float duration) {
    // Taken before the gaps are filled, so EvaluateLayer can tell channels that were animated from
    // those that only received a starting value.
    L.fromOwn = L.out;
    L.from = L.out;
    const bool additive = ld.blending == LayerBlending::Additive;
    if (!L.from.hasScale) L.from.scale = additive || !t ? Vec3(1) : t->localScale();
    if (!L.from.hasPosition) L.from.position = additive || !t ? Vec3(0) : t->localPosition();
    if (!L.from.hasRotation) L.from.rotation = additive || !t ? Quat(1, 0, 0, 0) : t->localRotation();
    // With no duration there is no blend, and the new state shows in full in the same step.
    L.blending = duration > 0;
    L.blendElapsed = 0;
    L.blendDuration = duration;
}

}  // namespace

void Animator::Advance(float dt) {
    const ControllerDef* d = Ready(*this, *rt_);
    if (!d) return;
    // Hold the definition while handlers run (they may do anything).
    std::shared_ptr<const ControllerDef> hold = rt_->def;
    AnimatorRuntime& rt = *rt_;
    // A negative speed holds the animation still; it does not play backwards.
    dt = std::max(0.f, dt * speed);
    Transform* tf = gameObject() ? transform() : nullptr;

    std::vector<PendingEvent> events;
    for (size_t li = 0; li < d->layers.size(); ++li) {
        const LayerDef& ld = d->layers[li];
        LayerRuntime& L = rt.layers[li];
        const StateDef& st = ld.states[static_cast<size_t>(L.state)];
        const float a = L.time;
        const float b = a + dt * std::max(0.f, st.speed);
        L.time = b;
        if (L.blending) {
            // Blends run on the animator's speed only. The state's own speed, applied to b above,
            // does not shorten or stretch them.
            L.blendElapsed += dt;
            if (L.blendElapsed >= L.blendDuration) L.blending = false;
        }
        // A layer switched off by its weight plays silently.
        const bool audible = li == 0 || L.weight > 0;
        // Marks where this layer's events begin, so only they are sorted and layers keep their
        // order. A loop of 1 s with events at 0.2 and 0.8, stepped from 0.1 to 1.9, collects 0.2,
        // 1.2, 0.8, 1.8 and fires 0.2, 0.8, 1.2, 1.8.
        const size_t before = events.size();
        if (audible) CollectEvents(st, a, b, L.fresh, events);
        std::stable_sort(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(),
                         [](const PendingEvent& x, const PendingEvent& y) { return x.when < y.when; });
        // Kept for the exit time check below. The flag is cleared even for a silent layer, so its
        // start events do not turn up later when the weight rises.
        const bool fresh = L.fresh;
        L.fresh = false;

        // Any-state transitions first, then those of the current state.
        const TransitionDef* fire = nullptr;
        for (int pass = 0; pass < 2 && !fire; ++pass)
            for (const TransitionDef& td : ld.transitions) {
                if (pass == 0 ? td.from != kAnyState : td.from != L.state) continue;
                if (pass == 0 && td.to == L.state && !td.canTransitionToSelf) continue;
                if (td.exitTime && !ExitReached(st, a, b, *td.exitTime, fresh)) continue;
                if (!ConditionsHold(td, rt)) continue;
                // The first match wins, so the order in the controller is the priority, and a
                // layer takes at most one transition per step.
                fire = &td;
                break;
            }
        if (fire) {
            // Only the transition that fires uses up its triggers. Parameters are shared by the
            // layers, so a trigger spent here is already gone for the layers after this one in the
            // same step.
            for (const ConditionDef& c : fire->conditions)
                if (c.mode == ConditionMode::Trigger) rt.bools[static_cast<size_t>(c.parameter)] = 0;
            // `out` still holds the previous step's pose. Evaluating again before the state
            // changes makes the blend start from the current one, including the mix of a blend
            // that is being interrupted.
            L.out = EvaluateLayer(ld, L);
            StartBlend(L, ld, tf, fire->duration);
            EnterState(ld, L, fire->to, fire->offset);
        }
        L.out = EvaluateLayer(ld, L);
    }

    // Compose the layers over the rest pose and write the animated channels.
    Pose final;
    // Starting from the rest pose instead of the current transform keeps additive layers from
    // piling up frame after frame. With rest y = 1, a base layer at y = 2 and an additive 0.5 at
    // weight 0.5, y is 2.25 each time.
    final.scale = rt.restScale;
    final.position = rt.restPosition;
    final.rotation = rt.restRotation;
    for (size_t li = 0; li < d->layers.size(); ++li) {
        const LayerRuntime& L = rt.layers[li];
        const float w = li == 0 ? 1.f : L.weight;
        if (w <= 0) continue;
        const Pose& p = L.out;
        if (d->layers[li].blending == LayerBlending::Override) {
            if (p.hasScale) final.hasScale = true, final.scale = math::Lerp(final.scale, p.scale, w);
            if (p.hasPosition)
                final.hasPosition = true, final.position = math::Lerp(final.position, p.position, w);
            if (p.hasRotation)
                final.hasRotation = true, final.rotation = Slerp(final.rotation, p.rotation, w);
        } else {
            // An additive scale is a factor around 1: 1.4 at weight 0.5 multiplies by 1.2.
            if (p.hasScale) final.hasScale = true, final.scale *= math::Lerp(Vec3(1), p.scale, w);
            if (p.hasPosition) final.hasPosition = true, final.position += p.position * w;
            if (p.hasRotation)
                final.hasRotation = true,
                final.rotation = final.rotation * Slerp(Quat(1, 0, 0, 0), p.rotation, w);
        }
    }
    if (tf) {
        // A channel that no counted layer animates is left alone, so other code may move the
        // object while only its scale is animated.
        if (final.hasScale) tf->SetLocalScale(final.scale);
        if (final.hasPosition) tf->SetLocalPosition(final.position);
        if (final.hasRotation) tf->SetLocalRotation(final.rotation);
    }

    // Events last: a handler may play states, change weights or destroy things.
    if (events.empty() || !gameObject()) return;
    // Handlers may add or remove components, so the loop runs over a list of references taken
    // beforehand and asks each one again before use.
    std::vector<Ref<Component>> comps;
    for (auto& c : gameObject()->components()) comps.emplace_back(c.get());
    // These events point into the definition, which `hold` keeps alive even if a handler switches
    // the controller.
    for (const PendingEvent& pe : events) {
        bool found = false;
        for (auto& ref : comps) {
            Component* c = ref.Get();
            const TypeInfo* info = c ? c->typeInfo() : nullptr;
            if (!info) continue;
            // No break follows: each component with a method of this name is called, not just the
            // first.
            if (const MethodInfo* m = info->FindMethod(pe.def->method)) {
                found = true;
                if (auto e = m->call(c, pe.def->arg.get()); !e.ok())
                    WarnOnce(rt, "a:" + pe.def->method,
                             "Animator: event '" + pe.def->method + "' of state '" + pe.state->name +
                                 "' in controller '" + d->name + "': " + e.message());
            }
        }
        if (!found)
            WarnOnce(rt, "e:" + pe.def->method,
                     "Animator: no component on '" + gameObject()->name() + "' has the method '" +
                         pe.def->method + "' (event of state '" + pe.state->name + "' in controller '" +
                         d->name + "')");
        // Once a handler has taken away the object or this animator, the remaining events are
        // dropped.
        if (!gameObject() || !IsAlive()) return;
    }
}

}  // namespace platform
