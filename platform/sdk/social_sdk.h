#pragma once
// The social-network app-events SDK. Like a real one, it is not ready at once:
// Init finishes on a later frame (by default the next one), and only then does
// it call the completion callback given to it. Until it is initialised it
// takes no events; callers ask IsInitialized first.
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/sdk_record.h"

namespace platform::sdk {

struct SocialSdkSettings {
    /// Frames from Init to its completion (at least 1).
    int initFrames = 1;
    /// Whether initialisation succeeds (a misconfigured app would fail).
    bool initSucceeds = true;
};

class SocialSdk {
  public:
    using InitCallback = std::function<void()>;

    static bool IsInitialized();
    /// Starts initialising; `onInitComplete` (may be empty) runs on the main
    /// thread at the start of a later frame, after IsInitialized has its answer.
    static void Init(InitCallback onInitComplete);
    /// Tells the service the app is now in the foreground. Ignored until initialised.
    static void ActivateApp();
    /// Sends an app event. Ignored until initialised.
    static void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum = std::nullopt,
                            const ParamMap* parameters = nullptr);

    static void Configure(const SocialSdkSettings& settings);
    /// Initialisations not completed yet.
    static int PendingInits();
    /// Runs the completions that are due; called once per frame by the world's
    /// SDK system (installed by Init).
    static void Tick();
    /// Not initialised, nothing pending, default settings (tests only).
    static void ResetForTests();
};

}  // namespace platform::sdk
