#include "platform/core/event_trace.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

nlohmann::json ToJson(const TraceArg& a) {
    switch (a.kind) {
        case TraceArg::Kind::Bool:
            return a.boolean;
        case TraceArg::Kind::Int:
            return a.integer;
        case TraceArg::Kind::Float:
            return a.number;
        case TraceArg::Kind::Text:
            return a.text;
        case TraceArg::Kind::Floats: {
            nlohmann::json v = nlohmann::json::array();
            for (int i = 0; i < a.floatCount; ++i) v.push_back(a.floats[i]);
            return v;
        }
        case TraceArg::Kind::Null:
            break;
    }
    return nullptr;
}

}  // namespace

std::string TraceArg::Dump() const { return ToJson(*this).dump(); }

bool EventTrace::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void EventTrace::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void EventTrace::Write(const char* name, const TraceArg* args, size_t count) {
    if (!file_) return;
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i) list.push_back(ToJson(args[i]));
    nlohmann::json line;
    line["frame"] = frame_;
    line["t"] = std::round(time_ * 1000.0) / 1000.0;
    line["event"] = name;
    line["args"] = std::move(list);
    const std::string s = line.dump();
    std::fputs(s.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace platform
