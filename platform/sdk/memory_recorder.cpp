/*
 * Filters the recorded list by a linear scan and returns copies, so results outlive Clear, and no
 * match gives an empty vector.
 */
#include "platform/sdk/memory_recorder.h"

namespace platform::sdk {

std::vector<SdkRecord> MemoryRecorder::Of(const std::string& sdk) const {
    std::vector<SdkRecord> out;
    for (const SdkRecord& r : records)
        if (r.sdk == sdk) out.push_back(r);
    return out;
}

std::vector<SdkRecord> MemoryRecorder::Of(const std::string& sdk, const std::string& kind) const {
    std::vector<SdkRecord> out;
    for (const SdkRecord& r : records)
        if (r.sdk == sdk && r.kind == kind) out.push_back(r);
    return out;
}

}  // namespace platform::sdk
