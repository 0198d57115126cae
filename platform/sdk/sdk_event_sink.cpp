/*
 * Holds the sink as a service and looks it up afresh for each record.
 */
#include "platform/sdk/sdk_event_sink.h"

#include "platform/core/world.h"

namespace platform::sdk {

void SdkEvents::SetSink(std::unique_ptr<SdkEventSink> sink) {
    if (sink)
        CurrentServices().Install<SdkEventSink>(std::move(sink));
    else
        CurrentServices().Remove<SdkEventSink>();
}

SdkEventSink* SdkEvents::Sink() { return FindService<SdkEventSink>(); }

void SdkEvents::Emit(SdkRecord record) {
    SdkEventSink* sink = Sink();
    if (!sink) return;
    // Without a current world the record keeps the frame and time it arrived with.
    if (const World* w = World::Current()) {
        record.frame = w->clock().frameCount;
        record.time = w->clock().time;
    }
    sink->Write(record);
}

}  // namespace platform::sdk
