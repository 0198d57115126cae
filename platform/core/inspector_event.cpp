/*
 * Runs the calls authored in scene data and the listeners added by code, and converts the authored
 * calls from and to JSON. The codec's Read checks component and method names against the type
 * registry while loading; Invoke looks the component and method up again on the live target each
 * time it fires. Run-time listeners stay outside the codec: they are neither read, copied nor
 * written.
 */
#include "platform/core/inspector_event.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace platform {

// Searches from the back and removes one entry per call, so a key added twice loses its newest
// listener first and needs two calls to go entirely.
void InspectorEvent::RemoveListener(const void* key) {
    for (size_t i = listeners_.size(); i-- > 0;)
        if (listeners_[i].key == key) {
            listeners_.erase(listeners_.begin() + static_cast<long>(i));
            return;
        }
}

void InspectorEvent::Invoke() const {
    for (const PersistentCall& c : calls) {
        SceneObject* o = c.target.Get();
        // A call whose target is gone is skipped; the rest still run.
        if (!o) continue;
        // "GameObject" stands for the object itself and is not looked up among its components. A
        // missing or non-boolean argument to SetActive counts as true.
        if (c.component == "GameObject") {
            if (c.method == "SetActive")
                o->SetActive(c.arg && c.arg->is_boolean() ? c.arg->get<bool>() : true);
            continue;
        }
        for (auto& comp : o->components()) {
            const TypeInfo* info = comp->typeInfo();
            // IsA also accepts derived types, so a call may name a base class. Only the first live
            // match gets the call, because of the break below.
            if (!comp->IsAlive() || !info || !info->IsA(c.component)) continue;
            if (const MethodInfo* m = info->FindMethod(c.method)) {
                // A failing call is logged and does not stop the calls after it.
                if (auto e = m->call(comp.get(), c.arg.get()); !e.ok())
                    Log::Error("Inspector event: " + c.component + "." + c.method + " on '" + o->name() +
                               "': " + e.message() + ".");
            } else
                Log::Error("Inspector event: " + c.component + " has no method '" + c.method + "'.");
            break;
        }
    }
    // Copy: a listener may remove listeners.
    auto copy = listeners_;
    // Working on the copy also means that a listener removed during this pass still runs, and one
    // added waits for the next Invoke.
    for (auto& l : copy) l.fn();
}

namespace {

struct InspectorEventCodec final : FieldCodec {
    Status Read(const Json& j, void* f, LoadContext& ctx, const std::string& where) const override {
        auto& ev = *static_cast<InspectorEvent*>(f);
        ev.calls.clear();
        if (j.is_null()) return {};
        if (!j.is_array()) return Status::Error("expected an array of calls");
        // Sized once up front, so the address of each target handed to the reference codec below
        // stays put while the later entries are filled.
        ev.calls.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& c = j[i];
            const std::string w = where + "/" + std::to_string(i);
            if (!c.is_object() || !c.contains("target") || !c.contains("method") || !c["method"].is_string())
                return Status::Error("[" + std::to_string(i) +
                                     "]: expected {\"target\", \"component\", \"method\", \"arg\"}");
            PersistentCall& pc = ev.calls[i];
            pc.method = c["method"].get<std::string>();
            pc.component = c.value("component", std::string("GameObject"));
            // An explicit null argument is treated like a missing one.
            pc.arg =
                c.contains("arg") && !c["arg"].is_null() ? std::make_shared<const Json>(c["arg"]) : nullptr;
            // Checked here so that a misspelled component or method fails the load with its index,
            // instead of showing up only when the event fires.
            if (pc.component != "GameObject") {
                const TypeInfo* t = TypeRegistry::Get().Find(pc.component);
                if (!t)
                    return Status::Error("[" + std::to_string(i) + "]: unknown component '" + pc.component +
                                         "'");
                if (!t->FindMethod(pc.method))
                    return Status::Error("[" + std::to_string(i) + "]: " + pc.component + " has no method '" +
                                         pc.method + "'");
            }
            if (auto e = CodecFor<Ref<SceneObject>>()->Read(c["target"], &pc.target, ctx, w + "/target");
                !e.ok())
                return Status::Error("[" + std::to_string(i) + "]: " + e.message());
        }
        return {};
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        auto& dst = *static_cast<InspectorEvent*>(d);
        auto& src = *static_cast<const InspectorEvent*>(s);
        dst.calls = src.calls;
        // The copied targets still point at the source's objects; the context maps each to its
        // counterpart for the clone. Arguments stay shared between both events, which works
        // because the JSON behind them is const.
        for (auto& c : dst.calls) c.target.Reset(ctx.Map(c.target.Get()));
    }
    void WriteTo(const void* f, Json& out) const override {
        Json a = Json::array();
        for (auto& c : static_cast<const InspectorEvent*>(f)->calls) {
            SceneObject* o = c.target.Get();
            // A target that no longer exists is written as an empty path.
            a.push_back({{"target", o ? o->transform()->Path() : ""},
                         {"component", c.component},
                         {"method", c.method}});
        }
        out = std::move(a);
    }
    const char* Kind() const override { return "event"; }
};

}  // namespace

const FieldCodec* CustomCodec<InspectorEvent>::Get() {
    static InspectorEventCodec c;
    return &c;
}

}  // namespace platform
