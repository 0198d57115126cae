#include "platform/sdk/sdk_event_sink.h"

#include "platform/core/world.h"

namespace platform::sdk {

namespace {
std::unique_ptr<SdkEventSink>& Installed() {
    static std::unique_ptr<SdkEventSink> sink;
    return sink;
}
}  // namespace

void SdkEvents::SetSink(std::unique_ptr<SdkEventSink> sink) { Installed() = std::move(sink); }

SdkEventSink* SdkEvents::Sink() { return Installed().get(); }

void SdkEvents::Emit(SdkRecord record) {
    SdkEventSink* sink = Sink();
    if (!sink) return;
    if (const World* w = World::Current()) {
        record.frame = w->clock().frameCount;
        record.time = w->clock().time;
    }
    sink->Write(record);
}

}  // namespace platform::sdk
