#pragma once
// An SDK sink that keeps every record in memory, for tests.
#include <string>
#include <vector>

#include "platform/sdk/sdk_event_sink.h"

namespace platform::sdk {

class MemoryRecorder : public SdkEventSink {
  public:
    void Write(const SdkRecord& record) override { records.push_back(record); }

    /// Records of one SDK (kAnalyticsSdk or kSocialSdk), in order.
    std::vector<SdkRecord> Of(const std::string& sdk) const;
    /// Records of one SDK and kind, in order.
    std::vector<SdkRecord> Of(const std::string& sdk, const std::string& kind) const;
    void Clear() { records.clear(); }

    std::vector<SdkRecord> records;
};

}  // namespace platform::sdk
