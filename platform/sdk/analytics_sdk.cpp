/*
 * Turns typed analytics calls into SdkRecords and hands them to SdkEvents::Emit. Each record
 * starts in Make, which fixes the SDK and the kind; the caller then attaches parameters or a value
 * where it has them. The initialised flag is the only state held here, and the event methods do
 * not consult it.
 */
#include "platform/sdk/analytics_sdk.h"

#include "platform/sdk/sdk_event_sink.h"

namespace platform::sdk {

namespace {

bool gInitialized = false;

SdkRecord Make(const char* kind, std::string name) {
    SdkRecord r;
    r.sdk = kAnalyticsSdk;
    r.kind = kind;
    r.name = std::move(name);
    return r;
}

}  // namespace

const char* ToString(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, which is then reported as a start.
    return "Start";
}

const char* ToString(ResourceFlowType f) { return f == ResourceFlowType::Source ? "Source" : "Sink"; }

void AnalyticsSdk::Initialize() {
    // Set before the record goes out, so a sink that asks IsInitialized while writing it sees
    // true. A repeated call emits another record.
    gInitialized = true;
    SdkEvents::Emit(Make("initialize", ""));
}

bool AnalyticsSdk::IsInitialized() { return gInitialized; }

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    SdkRecord r = Make("progression", ToString(status));
    r.params = {{"progression01", progression01}};
    SdkEvents::Emit(std::move(r));
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                       const std::string& progression02) {
    SdkRecord r = Make("progression", ToString(status));
    r.params = {{"progression01", progression01}, {"progression02", progression02}};
    SdkEvents::Emit(std::move(r));
}

void AnalyticsSdk::AddResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& itemId) {
    SdkRecord r = Make("resource", ToString(flow));
    r.params = {{"currency", currency},
                {"amount", static_cast<double>(amount)},
                {"itemType", itemType},
                {"itemId", itemId}};
    SdkEvents::Emit(std::move(r));
}

void AnalyticsSdk::AddDesignEvent(const std::string& eventId) { SdkEvents::Emit(Make("design", eventId)); }

void AnalyticsSdk::AddDesignEvent(const std::string& eventId, float value) {
    SdkRecord r = Make("design", eventId);
    // Only this overload sets the value, which keeps an event reported with 0 distinct from one
    // without a value.
    r.value = static_cast<double>(value);
    SdkEvents::Emit(std::move(r));
}

// Clears the flag alone; an installed sink and its records stay.
void AnalyticsSdk::ResetForTests() { gInitialized = false; }

}  // namespace platform::sdk
