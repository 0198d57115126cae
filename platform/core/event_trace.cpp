/*
 * Turns raised events into JSON lines in one file, shared through static state. Open() sets file_,
 * and Write() appends a line stamped with the clock last given to SetClock(). Close() or a failed
 * write sets file_ back to null, which makes later writes return at once.
 */
#include "platform/core/event_trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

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
    // Ends a running trace before path_ changes, so a close error still names the old file.
    Close();
    path_ = path;
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void EventTrace::Close() {
    if (!file_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(f) != 0) Log::Error("cannot write trace file '" + path_ + "': " + std::strerror(errno));
}

void EventTrace::WriteFailed(int err) {
    std::FILE* f = file_;
    file_ = nullptr;  // before logging: nothing more is written
    std::fclose(f);
    Log::Error("cannot write trace file '" + path_ + "': " + std::strerror(err) + "; the trace stops here");
}

void EventTrace::Write(const char* name, const TraceArg* args, size_t count) {
    if (!file_) return;
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i) list.push_back(ToJson(args[i]));
    // nlohmann::json sorts object keys, so a line reads args, event, frame, t whatever the order
    // set here.
    nlohmann::json line;
    line["frame"] = frame_;
    // Rounded to milliseconds: 1.23456 becomes 1235 / 1000 = 1.235.
    line["t"] = std::round(time_ * 1000.0) / 1000.0;
    line["event"] = name;
    line["args"] = std::move(list);
    const std::string s = line.dump();
    // Each line is flushed (a killed run keeps its trace), so a full disk
    // shows at once.
    errno = 0;
    // The first failing call ends the chain, so errno is still its own; EIO stands in when it set
    // none.
    if (std::fputs(s.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0)
        WriteFailed(errno ? errno : EIO);
}

}  // namespace platform
