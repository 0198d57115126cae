#pragma once
// Optional trace of every static event raised: one JSON line per raise with the
// frame, the game time, the event's owner-qualified name and its arguments.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/core/math.h"

namespace platform {

class Object;

/// Name written for an object argument (a stage is written by its object name).
std::string TraceObjectName(const Object* o);

/// Enums are written by name when the enum provides `const char* TraceName(E)`
/// (found by argument-dependent lookup), else as their number.
template <class E>
auto TraceEnum(E e, int) -> decltype(TraceName(e), nlohmann::json()) {
    return TraceName(e);
}
template <class E>
nlohmann::json TraceEnum(E e, long) {
    return static_cast<long long>(e);
}

template <class T>
nlohmann::json TraceValue(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return v;
    else if constexpr (std::is_enum_v<D>)
        return TraceEnum(v, 0);
    else if constexpr (std::is_integral_v<D>)
        return static_cast<long long>(v);
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<double>(v);
    else if constexpr (std::is_same_v<D, Vec3>)
        return nlohmann::json::array({v.x, v.y, v.z});
    else if constexpr (std::is_same_v<D, Vec2>)
        return nlohmann::json::array({v.x, v.y});
    else if constexpr (std::is_convertible_v<D, std::string>)
        return std::string(v);
    else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
        return TraceObjectName(v);
    else if constexpr (std::is_pointer_v<D> && requires { v->name(); })
        return v ? nlohmann::json(std::string(v->name())) : nlohmann::json(nullptr);  // scenes by name
    else
        return nullptr;
}

template <class... Args>
nlohmann::json TraceArgs(const Args&... args) {
    nlohmann::json a = nlohmann::json::array();
    (a.push_back(TraceValue(args)), ...);
    return a;
}

class EventTrace {
  public:
    /// Starts writing to `path`; returns false when the file cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool Active() { return file_ != nullptr; }
    static void Write(const char* name, const nlohmann::json& args);
    /// Set by the world each frame.
    static void SetClock(long long frame, double time) {
        frame_ = frame;
        time_ = time;
    }

  private:
    static inline std::FILE* file_ = nullptr;
    static inline long long frame_ = 0;
    static inline double time_ = 0;
};

}  // namespace platform
