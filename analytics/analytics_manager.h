#pragma once
// The one facade the game reports through. Each Log operation sends one event
// to the analytics SDK and then the matching app event to the social-network
// SDK (through FacebookManager). The operations are static and may be called
// at any time, with or without a manager in the scene. The first manager
// created keeps itself alive across scene loads and starts both SDKs; a later
// one removes its own object at once.
#include <string>

#include "platform/core/component.h"

class AnalyticsManager : public platform::Component {
  public:
    /// The live manager; empty until one has been created.
    static inline platform::Ref<AnalyticsManager> instance;
    static bool IsInstanced();

    /// "Level <level>" started; app event "fb_mobile_level_achieved".
    static void LogLevelStartEvent(int level);
    /// "Chapter <chapter>", "Level <level>" started; "fb_level" = "<chapter>/<level>".
    static void LogLevelStartEvent(int chapter, int level);
    static void LogLevelCompleteEvent(int level);
    static void LogLevelCompleteEvent(int chapter, int level);
    static void LogLevelFailEvent(int level);
    static void LogLevelFailEvent(int chapter, int level);
    static void LogCurrencyGainEvent(float amount, const std::string& resourceType,
                                     const std::string& fromWhat);
    static void LogCurrencyUseEvent(float amount, const std::string& resourceType, const std::string& onWhat);
    static void LogLifeGainEvent(float amount, const std::string& fromWhat);
    static void LogLifeLostEvent(float amount, const std::string& onWhat);
    static void LogCustomResourceGainEvent(const std::string& resourceName, float amount,
                                           const std::string& resourceType, const std::string& fromWhat);
    static void LogCustomResourceLostEvent(const std::string& resourceName, float amount,
                                           const std::string& resourceType, const std::string& onWhat);
    static void LogCustomEvent(const std::string& eventName);
    static void LogCustomEvent(const std::string& eventName, float eventValue);

    void Awake() override;
};
