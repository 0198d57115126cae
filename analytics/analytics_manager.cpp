/*
 * Builds the names and parameters for progression, resource and design events and hands each one
 * to AnalyticsSdk first and FacebookManager second. The currency and life operations only fix a
 * resource name and pass through the two custom resource operations, so a change there reaches
 * them all. The Log operations do not check that either SDK has started; FacebookManager drops its
 * half until its own SDK is initialised. The only state is the static instance reference, which
 * decides in Awake which component starts the SDKs.
 */
#include "analytics/analytics_manager.h"

#include "analytics/facebook_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/sdk/analytics_sdk.h"

using platform::sdk::AnalyticsSdk;
using platform::sdk::ProgressionStatus;
using platform::sdk::ResourceFlowType;

namespace {

// Sent to both SDKs as the resource name, so a changed spelling would reach the reports as a
// different resource.
constexpr const char* kCurrency = "Currency";
constexpr const char* kLife = "Life";
constexpr const char* kLifeType = "lifepoints";

// The number is used as given, with no offset or padding: 7 becomes "Level 7".
std::string LevelName(int level) { return "Level " + std::to_string(level); }
std::string ChapterName(int chapter) { return "Chapter " + std::to_string(chapter); }

// Keeps the pair as integers for the app event, while the analytics SDK gets names: chapter 2,
// level 5 is {"Chapter": 2, "Level": 5} here and "Chapter 2", "Level 5" there.
platform::sdk::ParamMap ChapterLevel(int chapter, int level) {
    return {{"Chapter", static_cast<int32_t>(chapter)}, {"Level", static_cast<int32_t>(level)}};
}

}  // namespace

// False until a first manager has run Awake; the Log operations do not depend on it.
bool AnalyticsManager::IsInstanced() { return static_cast<bool>(instance.Get()); }

void AnalyticsManager::Awake() {
    // The comparison with this keeps the registered manager from destroying itself if its own
    // Awake runs again.
    if (AnalyticsManager* live = instance.Get(); live && live != this) {
        world()->Destroy(gameObject());
        // Without this return the duplicate would take over instance and start both SDKs a second
        // time.
        return;
    }
    instance.Reset(this);
    // Also when it travels inside the game manager's tree.
    world()->DontDestroyOnLoad(transform()->root()->gameObject());
    // Initialisation may complete later, so app events logged straight after this call can still
    // be dropped.
    FacebookManager::StartSDK();
    AnalyticsSdk::Initialize();
}

void AnalyticsManager::LogLevelStartEvent(int level) {
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, LevelName(level));
    FacebookManager::LogAchieveLevel(std::to_string(level));
}

void AnalyticsManager::LogLevelStartEvent(int chapter, int level) {
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, ChapterName(chapter), LevelName(level));
    FacebookManager::LogAchieveLevel(std::to_string(chapter) + "/" + std::to_string(level));
}

// The app event carries the level as a number under "Value", while the progression event carries
// it inside a name.
void AnalyticsManager::LogLevelCompleteEvent(int level) {
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Complete, LevelName(level));
    FacebookManager::LogCustomEvent("Level completed", static_cast<double>(level));
}

// Shares the app event name "Level completed" with the one-number form, but sends "Chapter" and
// "Level" instead of "Value".
void AnalyticsManager::LogLevelCompleteEvent(int chapter, int level) {
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Complete, ChapterName(chapter), LevelName(level));
    FacebookManager::LogCustomEvent("Level completed", ChapterLevel(chapter, level));
}

void AnalyticsManager::LogLevelFailEvent(int level) {
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Fail, LevelName(level));
    FacebookManager::LogCustomEvent("Level failed", static_cast<double>(level));
}

void AnalyticsManager::LogLevelFailEvent(int chapter, int level) {
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Fail, ChapterName(chapter), LevelName(level));
    FacebookManager::LogCustomEvent("Level failed", ChapterLevel(chapter, level));
}

// A gift of 50 on day 3 arrives as 50, "DailyGift", "Day 3" and goes on with "Currency" in front.
void AnalyticsManager::LogCurrencyGainEvent(float amount, const std::string& resourceType,
                                            const std::string& fromWhat) {
    LogCustomResourceGainEvent(kCurrency, amount, resourceType, fromWhat);
}

void AnalyticsManager::LogCurrencyUseEvent(float amount, const std::string& resourceType,
                                           const std::string& onWhat) {
    LogCustomResourceLostEvent(kCurrency, amount, resourceType, onWhat);
}

// Life has one fixed type, so callers give only the amount and its source.
void AnalyticsManager::LogLifeGainEvent(float amount, const std::string& fromWhat) {
    LogCustomResourceGainEvent(kLife, amount, kLifeType, fromWhat);
}

void AnalyticsManager::LogLifeLostEvent(float amount, const std::string& onWhat) {
    LogCustomResourceLostEvent(kLife, amount, kLifeType, onWhat);
}

void AnalyticsManager::LogCustomResourceGainEvent(const std::string& resourceName, float amount,
                                                  const std::string& resourceType,
                                                  const std::string& fromWhat) {
    AnalyticsSdk::AddResourceEvent(ResourceFlowType::Source, resourceName, amount, resourceType, fromWhat);
    FacebookManager::LogResourceGainedEvent(resourceName, amount, resourceType, fromWhat);
}

// The amount is not negated: Sink marks the direction, so 100 coins spent are sent as 100.
void AnalyticsManager::LogCustomResourceLostEvent(const std::string& resourceName, float amount,
                                                  const std::string& resourceType,
                                                  const std::string& onWhat) {
    AnalyticsSdk::AddResourceEvent(ResourceFlowType::Sink, resourceName, amount, resourceType, onWhat);
    FacebookManager::LogResourceLostEvent(resourceName, amount, resourceType, onWhat);
}

void AnalyticsManager::LogCustomEvent(const std::string& eventName) {
    AnalyticsSdk::AddDesignEvent(eventName);
    FacebookManager::LogCustomEvent(eventName);
}

void AnalyticsManager::LogCustomEvent(const std::string& eventName, float eventValue) {
    AnalyticsSdk::AddDesignEvent(eventName, eventValue);
    FacebookManager::LogCustomEvent(eventName, static_cast<double>(eventValue));
}

// The empty body registers no fields, as the manager has no settings of its own.
GLOOPA_COMPONENT(AnalyticsManager, "AnalyticsManager") {}
