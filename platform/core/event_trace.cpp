#include "platform/core/event_trace.h"

#include <cmath>

namespace platform {

bool EventTrace::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void EventTrace::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void EventTrace::Write(const char* name, const nlohmann::json& args) {
    if (!file_) return;
    nlohmann::json line;
    line["frame"] = frame_;
    line["t"] = std::round(time_ * 1000.0) / 1000.0;
    line["event"] = name;
    line["args"] = args;
    const std::string s = line.dump();
    std::fputs(s.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace platform
