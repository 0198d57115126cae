/*
 * Counts queued initialisations down once per Tick and turns SDK calls into records for the event
 * sink. Init queues a request, and a later Tick completes it and opens the gate that ActivateApp
 * and LogAppEvent check. All of this works on one shared state without a lock, so calls belong on
 * the main thread.
 */
#include "platform/sdk/social_sdk.h"

#include <algorithm>
#include <vector>

#include "platform/core/world.h"
#include "platform/sdk/sdk_event_sink.h"

namespace platform::sdk {

namespace {

struct PendingInit {
    int framesLeft = 1;
    SocialSdk::InitCallback done;
};

struct State {
    bool initialized = false;
    SocialSdkSettings settings;
    std::vector<PendingInit> pending;
};

State& S() {
    static State s;
    return s;
}

/// Resumes the SDK's pending work at the start of each frame of the world it
/// was installed in.
class SocialSdkSystem : public WorldSystem {
  public:
    explicit SocialSdkSystem(World&) {}
    void OnFrameBegin(World&) override { SocialSdk::Tick(); }
};

SdkRecord Make(const char* kind, std::string name) {
    SdkRecord r;
    r.sdk = kSocialSdk;
    r.kind = kind;
    r.name = std::move(name);
    return r;
}

}  // namespace

bool SocialSdk::IsInitialized() { return S().initialized; }

void SocialSdk::Init(InitCallback onInitComplete) {
    // The max keeps completion off the current call even when initFrames is 0 or negative. The
    // count is fixed here, so a later Configure does not change requests already queued.
    S().pending.push_back({std::max(1, S().settings.initFrames), std::move(onInitComplete)});
    // Recorded when asked for, whether or not the initialisation later succeeds.
    SdkEvents::Emit(Make("initialize", ""));
    if (World* w = World::Current()) w->System<SocialSdkSystem>();
}

void SocialSdk::ActivateApp() {
    if (!S().initialized) return;
    SdkEvents::Emit(Make("activate_app", ""));
}

void SocialSdk::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                            const ParamMap* parameters) {
    if (!S().initialized) return;
    SdkRecord r = Make("app_event", logEvent);
    if (valueToSum) r.value = static_cast<double>(*valueToSum);
    if (parameters) r.params = *parameters;
    SdkEvents::Emit(std::move(r));
}

void SocialSdk::Configure(const SocialSdkSettings& settings) { S().settings = settings; }

int SocialSdk::PendingInits() { return static_cast<int>(S().pending.size()); }

void SocialSdk::Tick() {
    State& s = S();
    if (s.pending.empty()) return;
    // Take the due ones out first: a callback may call Init again.
    std::vector<PendingInit> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        // A request made with initFrames 3 goes to 2, 1, 0 and comes due on the third Tick.
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(*it));
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingInit& p : due) {
        // Set before the callback so that it can already send events. On failure the callback
        // still runs, and must ask IsInitialized for the outcome.
        if (s.settings.initSucceeds) s.initialized = true;
        if (p.done) p.done();
    }
}

void SocialSdk::ResetForTests() { S() = State{}; }

}  // namespace platform::sdk
