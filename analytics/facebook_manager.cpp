/*
 * Guards the reports with SocialSdk's initialised flag and builds their parameter maps. StartSDK
 * and a resume are the two points that can initialise the SDK; the Log operations test the flag
 * and never start it. No state is kept here, so each call asks SocialSdk again.
 */
#include "analytics/facebook_manager.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/sdk/social_sdk.h"

using platform::sdk::SocialSdk;

void FacebookManager::StartSDK() {
    if (SocialSdk::IsInitialized()) {
        platform::Log::Info("[FacebookSDK] Already initialized, activating App");
        SocialSdk::ActivateApp();
        return;
    }
    // The result is known only once the callback runs, so the flag is read again inside it. The
    // callback captures nothing and therefore needs no live FacebookManager.
    SocialSdk::Init([] {
        if (SocialSdk::IsInitialized()) {
            SocialSdk::ActivateApp();
            platform::Log::Info("[FacebookSDK] Initialized");
        } else {
            platform::Log::Info("[FacebookSDK] Error initializing");
        }
    });
}

void FacebookManager::OnApplicationPause(bool paused) {
    if (paused) return;
    // A resume also gives another try to an SDK whose earlier start did not succeed.
    if (SocialSdk::IsInitialized())
        SocialSdk::ActivateApp();
    else
        SocialSdk::Init([] { SocialSdk::ActivateApp(); });
}

void FacebookManager::LogEvent(const std::string& eventName, const ParamMap& parameters) {
    if (!SocialSdk::IsInitialized()) {
        platform::Log::Info("[FacebookSDK] Trying to log event '" + eventName +
                            "' but the SDK is not initialized");
        return;
    }
    // The optional second argument stays empty; numbers travel inside the parameter map.
    SocialSdk::LogAppEvent(eventName, std::nullopt, &parameters);
}

void FacebookManager::LogAchieveLevel(const std::string& level) {
    // Tested here as well as in LogEvent so that a dropped level report stays silent instead of
    // writing LogEvent's line.
    if (!SocialSdk::IsInitialized()) return;
    LogEvent("fb_mobile_level_achieved", {{"fb_level", level}});
}

void FacebookManager::LogResourceGainedEvent(const std::string& resourceName, double amount,
                                             const std::string& resourceType, const std::string& fromWhat) {
    if (!SocialSdk::IsInitialized()) return;
    const ParamMap params = {{"Resource Name", resourceName},
                             {"Amount", amount},
                             {"Resource Type", resourceType},
                             {"From What", fromWhat}};
    SocialSdk::LogAppEvent("Resource Gained", std::nullopt, &params);
}

// Three keys match the gain event; only the last differs, "On What" in place of "From What".
void FacebookManager::LogResourceLostEvent(const std::string& resourceName, double amount,
                                           const std::string& resourceType, const std::string& onWhat) {
    if (!SocialSdk::IsInitialized()) return;
    const ParamMap params = {{"Resource Name", resourceName},
                             {"Amount", amount},
                             {"Resource Type", resourceType},
                             {"On What", onWhat}};
    SocialSdk::LogAppEvent("Resource Lost", std::nullopt, &params);
}

void FacebookManager::LogCustomEvent(const std::string& eventName) {
    if (!SocialSdk::IsInitialized()) return;
    SocialSdk::LogAppEvent(eventName);
}

// A level number of 3 goes out as {"Value": 3.0}.
void FacebookManager::LogCustomEvent(const std::string& eventName, double eventValue) {
    if (!SocialSdk::IsInitialized()) return;
    const ParamMap params = {{"Value", eventValue}};
    SocialSdk::LogAppEvent(eventName, std::nullopt, &params);
}

// Passes the map on unchanged, so the caller chooses the keys.
void FacebookManager::LogCustomEvent(const std::string& eventName, const ParamMap& parameters) {
    if (!SocialSdk::IsInitialized()) return;
    SocialSdk::LogAppEvent(eventName, std::nullopt, &parameters);
}

GLOOPA_COMPONENT(FacebookManager, "FacebookManager") {}
