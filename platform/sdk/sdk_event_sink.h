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
    /// Installs `sink` in the current world (in the process while no world
    /// exists); null takes it out. The previous sink is closed. A world's sink
    /// closes with the world.
    static void SetSink(std::unique_ptr<SdkEventSink> sink);
    static SdkEventSink* Sink();
    /// Stamps the current frame and game time on `record` and writes it.
    static void Emit(SdkRecord record);
};

}  // namespace platform::sdk
