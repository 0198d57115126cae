/*
 * Writes a run's input as one JSON object per line and feeds such a log back frame by frame.
 * InputReplay::Load parses the whole log into two maps keyed by frame, which Frame and FrameTime
 * then query. Screen sizes and frame durations are logged only on change, so the replay carries
 * the last value forward; Frame therefore has to be called with rising frame numbers.
 */
#include "platform/core/input_log.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/reflect.h"

namespace platform {

namespace {

// Indexed by the value of InputEvent::Kind both when writing and when reading back, so the order
// must match that enum.
constexpr const char* kKindNames[] = {"MouseDown",  "MouseUp",  "MouseMove", "FingerDown",
                                      "FingerMove", "FingerUp", "KeyDown",   "KeyUp"};
constexpr int kKindCount = static_cast<int>(sizeof kKindNames / sizeof kKindNames[0]);

}  // namespace

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    // After a failure file_ is null and Frame writes nothing.
    return file_ != nullptr;
}

void InputRecorder::Frame(long long frame, const std::vector<InputEvent>& events, Vec2 screen, float dt) {
    if (!file_) return;
    // dt_ starts at -1, so the first real duration gets a line. With 0.016 for frames 1 to 99 and
    // 0.033 from 100 on, the log holds two such lines, at 1 and 100.
    if (dt != dt_) {
        Json j = {{"frame", frame}, {"kind", "Frame"}, {"dt", dt}};
        std::fprintf(file_, "%s\n", j.dump().c_str());
        dt_ = dt;
    }
    // Written before the frame's events, because the replay scales positions by the last screen
    // size it has met.
    if (screen.x != screen_.x || screen.y != screen_.y) {
        Json j = {{"frame", frame}, {"kind", "Screen"}, {"x", screen.x}, {"y", screen.y}};
        std::fprintf(file_, "%s\n", j.dump().c_str());
        screen_ = screen;
    }
    for (const InputEvent& e : events) {
        Json j = {{"frame", frame},     {"kind", kKindNames[static_cast<int>(e.kind)]},
                  {"x", e.position.x},  {"y", e.position.y},
                  {"button", e.button}, {"key", static_cast<int>(e.key)}};
        std::fprintf(file_, "%s\n", j.dump().c_str());
    }
    // A run may end with SIGKILL (--crash-at): every frame's input is on disk.
    if (!events.empty()) std::fflush(file_);
}

Status InputReplay::Load(const std::string& path) {
    frames_.clear();
    frameTimes_.clear();
    std::ifstream in(path);
    if (!in) return Status::Error(path + ": cannot read the input log");
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (text.empty()) continue;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        // With exceptions off, malformed text gives a discarded value that is not an object, so
        // the shape check below reports it.
        const Json j = Json::parse(text, nullptr, false);
        if (j.is_object() && j.contains("kind") && j["kind"] == "Frame") {
            float dt = 0;
            if (!j.contains("frame") || !j["frame"].is_number_integer() || !j.contains("dt") ||
                !ReadScalar(j["dt"], dt).ok())
                return Status::Error(where + "expected {\"frame\", \"kind\": \"Frame\", \"dt\": seconds}");
            // A frame of no time would never end a run.
            if (!(dt > 0 && dt <= 1))
                return Status::Error(where + "expected a frame duration above 0 and at most 1 second, got " +
                                     j["dt"].dump());
            frameTimes_[j["frame"].get<long long>()] = dt;
            continue;
        }
        if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_integer() ||
            !j.contains("kind") || !j["kind"].is_string() || !j.contains("x") || !j["x"].is_number() ||
            !j.contains("y") || !j["y"].is_number())
            return Status::Error(where + "expected {\"frame\", \"kind\", \"x\", \"y\", ...}");
        Entry e;
        float x = 0, y = 0;
        if (!ReadScalar(j["x"], x).ok() || !ReadScalar(j["y"], y).ok())
            return Status::Error(where + "position out of range");
        const std::string kind = j["kind"].get<std::string>();
        if (kind == "Screen") {
            // The replay divides by this size.
            if (!(x > 0 && y > 0))
                return Status::Error(where + "expected a screen size above 0, got " + j["x"].dump() + "x" +
                                     j["y"].dump());
            e.screen = true;
            e.size = Vec2(x, y);
        } else {
            // The index found is the enum value: "FingerDown" stops at 3.
            int k = 0;
            while (k < kKindCount && kind != kKindNames[k]) ++k;
            if (k == kKindCount) return Status::Error(where + "unknown kind '" + kind + "'");
            e.event.kind = static_cast<InputEvent::Kind>(k);
            e.event.position = Vec2(x, y);
            int button = 0, key = 0;
            if (j.contains("button") && !ReadScalar(j["button"], button).ok())
                return Status::Error(where + "expected a whole number for \"button\"");
            // Input indexes its key arrays with this value unchecked, so the range has to be
            // enforced here.
            if (j.contains("key") &&
                (!ReadScalar(j["key"], key).ok() || key < 0 || key >= static_cast<int>(Key::Count)))
                return Status::Error(where + "unknown key");
            e.event.button = button;
            e.event.key = static_cast<Key>(key);
        }
        frames_[j["frame"].get<long long>()].push_back(e);
    }
    return {};
}

void InputReplay::Frame(long long frame, std::vector<InputEvent>& events, Input& input, bool applyScreen) {
    // Cleared even when the log has nothing for this frame, so live input does not mix into the
    // replay.
    events.clear();
    auto it = frames_.find(frame);
    if (it == frames_.end()) return;
    for (const Entry& e : it->second) {
        if (e.screen) {
            loggedScreen_ = e.size;
            if (applyScreen) input.SetScreenSize(e.size);
            continue;
        }
        InputEvent ev = e.event;
        const Vec2 now = input.screenSize();
        // A press logged at (270, 288) on 540x960 lands at (540, 576) in a 1080x1920 window. Until
        // a Screen entry has been met the logged size is 0 and positions pass unscaled.
        if (!applyScreen && loggedScreen_.x > 0 && loggedScreen_.y > 0)
            ev.position =
                Vec2(ev.position.x * now.x / loggedScreen_.x, ev.position.y * now.y / loggedScreen_.y);
        events.push_back(ev);
    }
}

float InputReplay::FrameTime(long long frame, float fallback) const {
    // The entry in force is the last one at or before this frame. With entries at 1 and 100, frame
    // 50 finds 100 and steps back to 1; frame 0 finds the first entry, with nothing before it, and
    // takes the fallback.
    auto it = frameTimes_.upper_bound(frame);
    if (it == frameTimes_.begin()) return fallback;
    return std::prev(it)->second;
}

}  // namespace platform
