#pragma once
// The analytics SDK: progression, resource and design events. Every call is
// recorded whether or not Initialize has run (a real SDK queues events until
// it is ready; what it does with them is its own affair).
#include <string>

namespace platform::sdk {

enum class ProgressionStatus { Start, Complete, Fail };
/// Source: the player gained the resource; Sink: the player spent or lost it.
enum class ResourceFlowType { Source, Sink };

const char* ToString(ProgressionStatus s);
const char* ToString(ResourceFlowType f);

class AnalyticsSdk {
  public:
    static void Initialize();
    static bool IsInitialized();

    /// Progression named by one or two levels of names ("Chapter 2", "Level 5").
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01);
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02);
    static void AddResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId);
    static void AddDesignEvent(const std::string& eventId);
    static void AddDesignEvent(const std::string& eventId, float value);

    /// Back to not initialised (tests only).
    static void ResetForTests();
};

}  // namespace platform::sdk
