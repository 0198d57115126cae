#pragma once
// Where the SDK layers deliver their records. The app installs a store in the
// data folder (SqliteEventStore), tests install a MemoryRecorder; with no sink
// installed records are dropped.
#include <memory>

#include "platform/sdk/sdk_record.h"

namespace platform::sdk {

class SdkEventSink {
  public:
    virtual ~SdkEventSink() = default;
    virtual void Write(const SdkRecord& record) = 0;
};

/// The installed sink, shared by both SDKs.
class SdkEvents {
  public:
    /// Installs `sink` (null: records are dropped). The previous sink is closed.
    static void SetSink(std::unique_ptr<SdkEventSink> sink);
    static SdkEventSink* Sink();
    /// Stamps the current frame and game time on `record` and writes it.
    static void Emit(SdkRecord record);
};

}  // namespace platform::sdk
