#pragma once
// What the two SDK layers hand on: one record per call that reaches an SDK
// (initialise, activate, an event), with the parameters in the order they were
// given. Records go to the installed sink (sdk_event_sink.h).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::sdk {

/// A parameter value as the social SDK takes it: text, 32-bit int or 64-bit float.
using ParamValue = std::variant<std::string, int32_t, double>;
/// Parameters in insertion order (order matters to the services and to tests).
using ParamMap = std::vector<std::pair<std::string, ParamValue>>;

/// Which SDK produced a record.
inline constexpr const char* kAnalyticsSdk = "analytics";
inline constexpr const char* kSocialSdk = "social";

struct SdkRecord {
    /// kAnalyticsSdk or kSocialSdk.
    std::string sdk;
    /// analytics: "initialize", "progression", "resource", "design";
    /// social: "initialize", "activate_app", "app_event".
    std::string kind;
    /// progression: the status ("Start", "Complete", "Fail"); resource: the flow
    /// ("Source", "Sink"); design: the event id; app_event: the event name.
    std::string name;
    /// design: the optional value; app_event: the optional value to sum.
    std::optional<double> value;
    /// progression: "progression01", "progression02"; resource: "currency",
    /// "amount", "itemType", "itemId"; app_event: the map given by the caller.
    ParamMap params;
    /// Frame and scaled game time of the call (0 outside a world).
    long long frame = 0;
    double time = 0;

    /// Compares what was sent, not when.
    bool SameContent(const SdkRecord& o) const {
        return sdk == o.sdk && kind == o.kind && name == o.name && value == o.value && params == o.params;
    }
};

/// The params as one JSON object text, keys in order (for storage and messages).
std::string ParamsToJson(const ParamMap& params);
/// One line describing a record, for test failure messages.
std::string Describe(const SdkRecord& r);

}  // namespace platform::sdk
