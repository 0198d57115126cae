/*
 * Turns controller JSON into ControllerDef objects, keeps them in a cache by name, and supplies
 * the key sampling and name lookups that playback uses. ControllerLibrary's Load and Register both
 * go through Build, which parses the text and hands it to ParseController. Parsing runs in a fixed
 * order, parameters, then each layer's states, then its transitions, because names are replaced by
 * indices as they are read. The first error stops it and travels up as a Status that carries the
 * JSON pointer of the faulty value.
 */
#include "platform/anim/animator_controller.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/services.h"

namespace platform::anim {

using Json = nlohmann::json;

// The 32-bit FNV-1a hash, wrapping in unsigned arithmetic. Ids given to callers and the hashes
// stored in definitions both come from here, so they match. The result may be negative as an int,
// so a sign says nothing about validity.
int HashName(const std::string& name) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned gives non-ASCII names the same hash whether or not plain char is
    // signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Interpolates between the two keys around t and holds the end values outside them. It relies on
// ReadChannel having kept the keys in time order.
Vec3 Channel::Sample(float t, bool smooth) const {
    if (keys.empty()) return Vec3(0);
    if (t <= keys.front().t) return keys.front().v;
    if (t >= keys.back().t) return keys.back().v;
    // Looks for the first key at or after t; the two returns above guarantee there is one. Two
    // keys at the same time make a jump.
    size_t i = 1;
    while (i < keys.size() && keys[i].t < t) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.t - a.t;
    // With keys 0 at t = 0 and 10 at t = 2, sampling at 0.5 gives f = 0.25 and the value 2.5.
    float f = span > 0 ? (t - a.t) / span : 1.f;
    // Eases in and out while keeping the ends at 0 and 1; the 0.25 above becomes 0.15625, so the
    // value is 1.5625.
    if (smooth) f = f * f * (3.f - 2.f * f);
    return a.v + (b.v - a.v) * f;
}

// Returns a position in `states`, or -1. Transitions and the running layers store such positions,
// so the list must not be reordered after parsing.
int LayerDef::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Looks by hash alone; should two names share one, the earlier state is found.
int LayerDef::FindStateHash(int h) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == h) return static_cast<int>(i);
    return -1;
}

int ControllerDef::FindParameter(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int ControllerDef::FindParameterHash(int h) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == h) return static_cast<int>(i);
    return -1;
}

namespace {

// Parsing helpers: each fails with "<pointer>: <message>".
Status Err(const std::string& where, const std::string& msg) { return Status::Error(where + ": " + msg); }

// An absent key succeeds and leaves `out` as it was, so the caller puts the default there first.
// The contains check must precede o[key], since nlohmann's const operator[] requires the key to
// exist.
Status ReadNumber(const Json& o, const char* key, const std::string& where, float& out) {
    if (!o.contains(key)) return {};
    if (auto e = ReadScalar(o[key], out); !e.ok()) return Err(where + "/" + key, e.message());
    return {};
}

// Takes only JSON booleans; 1 or "true" is an error.
Status ReadBool(const Json& o, const char* key, const std::string& where, bool& out) {
    if (!o.contains(key)) return {};
    if (!o[key].is_boolean()) return Err(where + "/" + key, "expected true or false");
    out = o[key].get<bool>();
    return {};
}

// An empty string is an error even for an optional name, so callers may read an empty `out` as
// "not given".
Status ReadName(const Json& o, const char* key, const std::string& where, std::string& out, bool required) {
    if (!o.contains(key)) return required ? Err(where, std::string("missing \"") + key + "\"") : Status();
    if (!o[key].is_string() || o[key].get<std::string>().empty())
        return Err(where + "/" + key, "expected a non-empty name");
    out = o[key].get<std::string>();
    return {};
}

// Reads one optional list of keys. A missing key or an empty array leaves the channel without
// keys, so the state does not animate it.
Status ReadChannel(const Json& s, const char* key, const std::string& where, Channel& ch) {
    if (!s.contains(key)) return {};
    const std::string w = where + "/" + key;
    const Json& a = s[key];
    if (!a.is_array()) return Err(w, "expected an array of keys {\"t\": seconds, \"v\": [x, y, z]}");
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string wk = w + "/" + std::to_string(i);
        const Json& k = a[i];
        if (!k.is_object() || !k.contains("t") || !k.contains("v"))
            return Err(wk, "expected {\"t\": seconds, \"v\": [x, y, z]}");
        Key nk;
        if (auto e = ReadScalar(k["t"], nk.t); !e.ok()) return Err(wk + "/t", e.message());
        const Json& v = k["v"];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return Err(wk + "/v", "expected [x, y, z]");
        for (int c = 0; c < 3; ++c)
            if (auto e = ReadScalar(v[c], nk.v[c]); !e.ok())
                return Err(wk + "/v/" + std::to_string(c), e.message());
        // Sample depends on this order. Equal times pass, which is how a controller writes a
        // sudden jump.
        if (!ch.keys.empty() && nk.t < ch.keys.back().t) return Err(wk + "/t", "keys must be in time order");
        ch.keys.push_back(nk);
    }
    return {};
}

// Reads one state on its own; it needs nothing from the layer. The caller checks that the name is
// not taken.
Status ReadState(const Json& s, const std::string& w, StateDef& st) {
    if (!s.is_object()) return Err(w, "expected a state object");
    if (auto e = ReadName(s, "name", w, st.name, true); !e.ok()) return e;
    st.hash = HashName(st.name);
    for (const char* ch : {"scale", "position", "rotation"}) {
        Channel& c = std::string(ch) == "scale"      ? st.scale
                     : std::string(ch) == "position" ? st.position
                                                     : st.rotation;
        if (auto e = ReadChannel(s, ch, w, c); !e.ok()) return e;
    }
    float lastKey = 0;
    bool anyKey = false;
    for (const Channel* c : {&st.scale, &st.position, &st.rotation})
        if (c->present()) {
            lastKey = anyKey ? std::max(lastKey, c->keys.back().t) : c->keys.back().t;
            anyKey = true;
        }
    // The default length is the latest key of the three channels: scale ending at 0.5 and position
    // at 0.8 give 0.8. Without keys, or with the last one at 0, it is 1. It has to be set before
    // ReadNumber, which overwrites it only when the file gives a duration.
    st.duration = anyKey && lastKey > 0 ? lastKey : 1.f;
    if (auto e = ReadNumber(s, "duration", w, st.duration); !e.ok()) return e;
    // Zero is allowed: playback then shows the pose at time 0 and treats the exit time as reached.
    if (st.duration < 0) return Err(w + "/duration", "must not be negative");
    if (auto e = ReadBool(s, "loop", w, st.loop); !e.ok()) return e;
    if (auto e = ReadNumber(s, "speed", w, st.speed); !e.ok()) return e;
    if (s.contains("interpolation")) {
        const Json& m = s["interpolation"];
        // Comparing the JSON value directly also covers wrong types: a number equals neither
        // string and ends in the error.
        if (m == "linear")
            st.smooth = false;
        else if (m == "smooth")
            st.smooth = true;
        else
            return Err(w + "/interpolation", "expected \"linear\" or \"smooth\"");
    }
    if (s.contains("events")) {
        const Json& a = s["events"];
        if (!a.is_array()) return Err(w + "/events", "expected an array");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string we = w + "/events/" + std::to_string(i);
            const Json& ev = a[i];
            if (!ev.is_object()) return Err(we, "expected {\"t\", \"method\", \"arg\"}");
            EventDef d;
            if (auto e = ReadName(ev, "method", we, d.method, true); !e.ok()) return e;
            if (!ev.contains("t")) return Err(we, "missing \"t\"");
            // "end" is kept as a flag rather than a time. In a loop it fires as each pass
            // completes, whereas a time equal to the duration would wrap to the start of the pass.
            if (ev["t"] == "end")
                d.atEnd = true;
            else if (ev["t"].is_number()) {
                if (auto e = ReadScalar(ev["t"], d.t); !e.ok()) return Err(we + "/t", e.message());
            } else {
                return Err(we + "/t", "expected seconds or \"end\"");
            }
            // A null argument is treated like a missing one: the pointer stays empty. Otherwise
            // the event owns a copy, so the parsed document can be dropped.
            if (ev.contains("arg") && !ev["arg"].is_null()) d.arg = std::make_shared<const Json>(ev["arg"]);
            st.events.push_back(std::move(d));
        }
    }
    return {};
}

// Turns one condition into a parameter index and a mode. The parameters must already be in `def`,
// as an unknown name is an error here.
Status ReadCondition(const Json& c, const std::string& w, const ControllerDef& def, ConditionDef& cd) {
    if (!c.is_object()) return Err(w, "expected {\"parameter\", \"mode\"}");
    std::string pname, mode;
    if (auto e = ReadName(c, "parameter", w, pname, true); !e.ok()) return e;
    if (auto e = ReadName(c, "mode", w, mode, true); !e.ok()) return e;
    cd.parameter = def.FindParameter(pname);
    if (cd.parameter < 0) return Err(w + "/parameter", "unknown parameter '" + pname + "'");
    const ParamType type = def.parameters[static_cast<size_t>(cd.parameter)].type;
    ParamType wanted;
    if (mode == "trigger")
        cd.mode = ConditionMode::Trigger, wanted = ParamType::Trigger;
    else if (mode == "true")
        cd.mode = ConditionMode::True, wanted = ParamType::Bool;
    else if (mode == "false")
        cd.mode = ConditionMode::False, wanted = ParamType::Bool;
    else if (mode == "greater")
        cd.mode = ConditionMode::Greater, wanted = ParamType::Float;
    else if (mode == "less")
        cd.mode = ConditionMode::Less, wanted = ParamType::Float;
    else
        return Err(w + "/mode", "expected trigger, true, false, greater or less");
    // This check lets ConditionsHold read the float or the bool array by mode alone. It also keeps
    // "true" and "false" off triggers, which take only "trigger".
    if (type != wanted) return Err(w + "/mode", "'" + mode + "' does not fit parameter '" + pname + "'");
    if (wanted == ParamType::Float) {
        // ReadNumber accepts a missing key, so a forgotten threshold has to be caught here or it
        // would silently compare with the default.
        if (!c.contains("threshold")) return Err(w, "missing \"threshold\"");
        if (auto e = ReadNumber(c, "threshold", w, cd.threshold); !e.ok()) return e;
    }
    return {};
}

// Resolves the state names against `layer`, whose states must all have been read. This also means
// a transition cannot lead into another layer.
Status ReadTransition(const Json& t, const std::string& w, const ControllerDef& def, const LayerDef& layer,
                      TransitionDef& td) {
    if (!t.is_object()) return Err(w, "expected a transition object");
    std::string from, to;
    if (auto e = ReadName(t, "from", w, from, true); !e.ok()) return e;
    if (auto e = ReadName(t, "to", w, to, true); !e.ok()) return e;
    // "Any State" is a reserved word here, so a state with that name cannot be used as a source.
    // The next check works only while kAnyState differs from the -1 of a failed lookup.
    td.from = from == "Any State" ? kAnyState : layer.FindState(from);
    if (td.from == -1) return Err(w + "/from", "unknown state '" + from + "'");
    td.to = layer.FindState(to);
    if (td.to < 0) return Err(w + "/to", "unknown state '" + to + "'");
    if (t.contains("conditions")) {
        const Json& a = t["conditions"];
        if (!a.is_array()) return Err(w + "/conditions", "expected an array");
        for (size_t i = 0; i < a.size(); ++i) {
            ConditionDef cd;
            if (auto e = ReadCondition(a[i], w + "/conditions/" + std::to_string(i), def, cd); !e.ok())
                return e;
            td.conditions.push_back(cd);
        }
    }
    // An exit time is optional and null means none, which is not the same as 0. It counts state
    // durations, so 1.5 is the middle of the second pass of a loop.
    if (t.contains("exitTime") && !t["exitTime"].is_null()) {
        float et = 0;
        if (auto e = ReadNumber(t, "exitTime", w, et); !e.ok()) return e;
        if (et < 0) return Err(w + "/exitTime", "must not be negative");
        td.exitTime = et;
    }
    // With neither, the transition would fire at once whenever its source state is playing, since
    // an empty list of conditions counts as fulfilled.
    if (td.conditions.empty() && !td.exitTime) return Err(w, "a transition needs conditions or an exitTime");
    if (auto e = ReadNumber(t, "duration", w, td.duration); !e.ok()) return e;
    if (td.duration < 0) return Err(w + "/duration", "must not be negative");
    // The units differ: `duration` is the blend in seconds, while `offset` is a fraction of the
    // target state's length.
    if (auto e = ReadNumber(t, "offset", w, td.offset); !e.ok()) return e;
    if (auto e = ReadBool(t, "canTransitionToSelf", w, td.canTransitionToSelf); !e.ok()) return e;
    return {};
}

// Reads a layer in the order its parts depend on each other: states first, then the default state
// and the transitions, which refer to them by name.
Status ReadLayer(const Json& l, const std::string& w, size_t index, const ControllerDef& def, LayerDef& ld) {
    if (!l.is_object()) return Err(w, "expected a layer object");
    ld.name = "Layer" + std::to_string(index);
    if (auto e = ReadName(l, "name", w, ld.name, false); !e.ok()) return e;
    if (auto e = ReadNumber(l, "weight", w, ld.weight); !e.ok()) return e;
    // The base layer always has full weight whatever the file says; others are limited to 0 to 1,
    // so 1.5 becomes 1.
    ld.weight = index == 0 ? 1.f : math::Clamp01(ld.weight);
    if (l.contains("blending")) {
        if (l["blending"] == "override")
            ld.blending = LayerBlending::Override;
        else if (l["blending"] == "additive")
            ld.blending = LayerBlending::Additive;
        else
            return Err(w + "/blending", "expected \"override\" or \"additive\"");
    }
    // At least one state is required because playback looks up the layer's current state without
    // checking for an empty list.
    if (!l.contains("states") || !l["states"].is_array() || l["states"].empty())
        return Err(w + "/states", "expected a non-empty array of states");
    const Json& states = l["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        StateDef st;
        if (auto e = ReadState(states[i], w + "/states/" + std::to_string(i), st); !e.ok()) return e;
        // Lookups by name return the first match, so a second state of the same name could never
        // be reached.
        if (ld.FindState(st.name) >= 0)
            return Err(w + "/states/" + std::to_string(i) + "/name", "duplicate state '" + st.name + "'");
        ld.states.push_back(std::move(st));
    }
    std::string def0;
    if (auto e = ReadName(l, "defaultState", w, def0, false); !e.ok()) return e;
    // Empty can only mean that the key was absent; ld.defaultState then keeps its initial value.
    if (!def0.empty()) {
        ld.defaultState = ld.FindState(def0);
        if (ld.defaultState < 0) return Err(w + "/defaultState", "unknown state '" + def0 + "'");
    }
    if (l.contains("transitions")) {
        const Json& a = l["transitions"];
        if (!a.is_array()) return Err(w + "/transitions", "expected an array");
        for (size_t i = 0; i < a.size(); ++i) {
            TransitionDef td;
            if (auto e = ReadTransition(a[i], w + "/transitions/" + std::to_string(i), def, ld, td); !e.ok())
                return e;
            ld.transitions.push_back(std::move(td));
        }
    }
    return {};
}

}  // namespace

// Fills `def` as it goes, so after an error it is only partly built and must be thrown away, as
// Build does. Callers pass an empty definition.
Status ParseController(const Json& j, ControllerDef& def) {
    if (!j.is_object()) return Err("", "expected an object with \"parameters\" and \"layers\"");
    if (j.contains("parameters")) {
        const Json& a = j["parameters"];
        if (!a.is_array()) return Err("/parameters", "expected an array");
        // Parameters are read in full before the layers, whose conditions store positions in this
        // list.
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string w = "/parameters/" + std::to_string(i);
            const Json& p = a[i];
            if (!p.is_object()) return Err(w, "expected {\"name\", \"type\"}");
            ParameterDef pd;
            if (auto e = ReadName(p, "name", w, pd.name, true); !e.ok()) return e;
            if (def.FindParameter(pd.name) >= 0)
                return Err(w + "/name", "duplicate parameter '" + pd.name + "'");
            pd.hash = HashName(pd.name);
            std::string type;
            if (auto e = ReadName(p, "type", w, type, true); !e.ok()) return e;
            if (type == "float") {
                pd.type = ParamType::Float;
                if (auto e = ReadNumber(p, "default", w, pd.defaultFloat); !e.ok()) return e;
            } else if (type == "bool") {
                pd.type = ParamType::Bool;
                if (auto e = ReadBool(p, "default", w, pd.defaultBool); !e.ok()) return e;
            } else if (type == "trigger") {
                // A trigger takes no default from the file; a "default" written there is ignored.
                pd.type = ParamType::Trigger;
            } else {
                return Err(w + "/type", "expected \"float\", \"bool\" or \"trigger\"");
            }
            def.parameters.push_back(std::move(pd));
        }
    }
    // Playback treats layer 0 as the base of the pose, so a controller without layers is refused.
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        return Err("/layers", "expected a non-empty array of layers");
    const Json& layers = j["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
        LayerDef ld;
        if (auto e = ReadLayer(layers[i], "/layers/" + std::to_string(i), i, def, ld); !e.ok()) return e;
        def.layers.push_back(std::move(ld));
    }
    return {};
}

ControllerLibrary& ControllerLibrary::Get() { return ServiceOrDefault<ControllerLibrary>(); }

ControllerLibrary::ControllerLibrary() {
    // This file sits at <source>/platform/anim/; controllers live in
    // <source>/assets/animators when the game runs from its source tree.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path here(__FILE__);
    // __FILE__ may be a relative path, depending on how the compiler was called; then, or when the
    // folder is missing, `folder_` keeps its initial value. The three parent_path calls remove the
    // file name, "anim" and "platform". Passing `ec` makes is_directory report trouble without
    // throwing.
    if (here.is_absolute()) {
        const fs::path dir = here.parent_path().parent_path().parent_path() / "assets" / "animators";
        if (fs::is_directory(dir, ec)) folder_ = dir.string();
    }
}

// The cache must go as well, because the same name may mean a different file in the new folder.
// That also forgets controllers added by Register. Animators already playing keep theirs through
// their shared_ptr.
void ControllerLibrary::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    cache_.clear();
}

// Returns a finished definition or null, having logged the reason. `file` serves only for messages
// and as a record in the definition; nothing is opened here.
std::shared_ptr<const ControllerDef> ControllerLibrary::Build(const std::string& name,
                                                              const std::string& file,
                                                              const std::string& text) {
    Json j;
    if (auto e = ParseJsonText(text, file, j); !e.ok()) {
        Log::Error("Animator: " + e.message());
        return nullptr;
    }
    auto def = std::make_shared<ControllerDef>();
    def->name = name;
    def->file = file;
    if (auto e = ParseController(j, *def); !e.ok()) {
        // Joins file and JSON pointer into one place to look, such as jelly.json#/layers/0/states.
        Log::Error("Animator: " + file + "#" + e.message());
        return nullptr;
    }
    return def;
}

std::shared_ptr<const ControllerDef> ControllerLibrary::Load(const std::string& name) {
    // A cached null counts as found, so a controller that failed once is neither read nor reported
    // again until SetFolder empties the cache or Register replaces the entry.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::shared_ptr<const ControllerDef> def;
    const std::string file = folder_ + "/" + name + ".json";
    // Controller names come from scene files: keep them inside the folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' ||
        name.find('\\') != std::string::npos) {
        Log::Error("Animator: controller name '" + name + "' must name a file inside " + folder_);
    } else if (std::ifstream in(file); !in) {
        Log::Error("Animator: " + file + ": file not found");
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        def = Build(name, file, ss.str());
    }
    // Stores failures too. Animators asking for the same name share this one definition, which is
    // why it is const.
    cache_[name] = def;
    return def;
}

// Adds a controller from text in place of a file. It replaces a cached entry of that name, with
// null if the text does not parse, and later Load calls return it without touching the disk.
// Animators that loaded the earlier one keep it.
std::shared_ptr<const ControllerDef> ControllerLibrary::Register(const std::string& name,
                                                                 const std::string& jsonText) {
    auto def = Build(name, name, jsonText);
    cache_[name] = def;
    return def;
}

}  // namespace platform::anim
