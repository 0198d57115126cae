#pragma once
// Wraps the social-network app-events SDK: starts it, activates the app again
// when the application comes back from a pause, and turns the game's reports
// into app events with fixed names and parameter keys. Every report is
// dropped while the SDK is not initialised (nothing is queued).
#include <string>

#include "platform/core/component.h"
#include "platform/sdk/sdk_record.h"

class FacebookManager : public platform::Component {
  public:
    using ParamMap = platform::sdk::ParamMap;

    /// Initialises the SDK (completing on a later frame) and activates the app,
    /// or only activates it when it is already initialised. Logs its outcome
    /// with the "[FacebookSDK] " prefix.
    static void StartSDK();

    /// Sends `eventName` with `parameters`; logs a line and sends nothing while
    /// the SDK is not initialised.
    static void LogEvent(const std::string& eventName, const ParamMap& parameters);
    /// "fb_mobile_level_achieved" with "fb_level" = `level`.
    static void LogAchieveLevel(const std::string& level);
    /// "Resource Gained": "Resource Name", "Amount", "Resource Type", "From What".
    static void LogResourceGainedEvent(const std::string& resourceName, double amount,
                                       const std::string& resourceType, const std::string& fromWhat);
    /// "Resource Lost": "Resource Name", "Amount", "Resource Type", "On What".
    static void LogResourceLostEvent(const std::string& resourceName, double amount,
                                     const std::string& resourceType, const std::string& onWhat);
    static void LogCustomEvent(const std::string& eventName);
    /// `eventName` with "Value" = `eventValue`.
    static void LogCustomEvent(const std::string& eventName, double eventValue);
    static void LogCustomEvent(const std::string& eventName, const ParamMap& parameters);

    /// On resuming (not on pausing): activates the app, initialising the SDK
    /// first when it is not initialised.
    void OnApplicationPause(bool paused) override;
};
