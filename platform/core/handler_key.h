#pragma once
// Identity of an event handler: who listens and which method.
#include <array>
#include <cstring>

namespace platform {

/// Lambdas are identified by an explicit key chosen by the caller.
struct HandlerKey {
    const void* listener = nullptr;
    std::array<unsigned char, 16> method{};
    bool operator==(const HandlerKey&) const = default;

    template <class M>
    static HandlerKey Of(const void* listener, M m) {
        static_assert(sizeof(M) <= 16, "method pointer too large");
        HandlerKey k;
        k.listener = listener;
        std::memcpy(k.method.data(), &m, sizeof(M));
        return k;
    }
};

}  // namespace platform
