#pragma once
// One event argument as the trace writes it: a number, a string, a short list
// of numbers (vectors) or a name (enums, objects by their object name, scenes).
// Kept free of any JSON library: the trace writer turns it into JSON.
#include <string>
#include <type_traits>

#include "platform/core/math.h"

namespace platform {

class Object;

struct TraceArg {
    enum class Kind : unsigned char { Null, Bool, Int, Float, Text, Floats };
    Kind kind = Kind::Null;
    bool boolean = false;
    long long integer = 0;
    double number = 0;
    std::string text;
    float floats[3] = {0, 0, 0};
    int floatCount = 0;

    static TraceArg Bool(bool b) {
        TraceArg a;
        a.kind = Kind::Bool;
        a.boolean = b;
        return a;
    }
    static TraceArg Int(long long i) {
        TraceArg a;
        a.kind = Kind::Int;
        a.integer = i;
        return a;
    }
    static TraceArg Float(double d) {
        TraceArg a;
        a.kind = Kind::Float;
        a.number = d;
        return a;
    }
    static TraceArg Text(std::string s) {
        TraceArg a;
        a.kind = Kind::Text;
        a.text = std::move(s);
        return a;
    }
    static TraceArg Floats(const float* v, int n) {
        TraceArg a;
        a.kind = Kind::Floats;
        a.floatCount = n;
        for (int i = 0; i < n && i < 3; ++i) a.floats[i] = v[i];
        return a;
    }

    /// The JSON text written for this argument ("[0.0,-7.6,4.0]", "\"Stage 3\"").
    std::string Dump() const;
};

/// Name written for an object argument (a stage is written by its object name).
std::string TraceObjectName(const Object* o);

/// Enums are written by name when the enum provides `const char* TraceName(E)`
/// (found by argument-dependent lookup), else as their number.
template <class E>
auto TraceEnum(E e, int) -> decltype(TraceName(e), TraceArg()) {
    return TraceArg::Text(TraceName(e));
}
template <class E>
TraceArg TraceEnum(E e, long) {
    return TraceArg::Int(static_cast<long long>(e));
}

template <class T>
TraceArg TraceValue(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return TraceArg::Bool(v);
    else if constexpr (std::is_enum_v<D>)
        return TraceEnum(v, 0);
    else if constexpr (std::is_integral_v<D>)
        return TraceArg::Int(static_cast<long long>(v));
    else if constexpr (std::is_floating_point_v<D>)
        return TraceArg::Float(static_cast<double>(v));
    else if constexpr (std::is_same_v<D, Vec3>) {
        const float f[3] = {v.x, v.y, v.z};
        return TraceArg::Floats(f, 3);
    } else if constexpr (std::is_same_v<D, Vec2>) {
        const float f[2] = {v.x, v.y};
        return TraceArg::Floats(f, 2);
    } else if constexpr (std::is_convertible_v<D, std::string>)
        return TraceArg::Text(std::string(v));
    else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
        return TraceArg::Text(TraceObjectName(v));
    else if constexpr (std::is_pointer_v<D> && requires { v->name(); })
        return v ? TraceArg::Text(std::string(v->name())) : TraceArg();  // scenes by name
    else
        return TraceArg();
}

}  // namespace platform
