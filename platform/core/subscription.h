#pragma once
// A handle to one (listener, handler) pair of an Event. Dropping the handle
// takes the pair out again, so a component that holds its subscriptions as
// members leaves every event it listens to when it is destroyed, with no
// mirror Remove written by hand. Move-only; Reset() leaves early.
#include <utility>

#include "platform/core/handler_key.h"

namespace platform {

class Subscription {
  public:
    using EraseFn = void (*)(void* event, const HandlerKey& key);

    Subscription() = default;
    Subscription(void* event, HandlerKey key, EraseFn erase) : event_(event), key_(key), erase_(erase) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            event_ = std::exchange(o.event_, nullptr);
            key_ = o.key_;
            erase_ = std::exchange(o.erase_, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    /// Takes the pair out of its event now; later calls do nothing.
    void Reset() {
        if (event_ && erase_) erase_(event_, key_);
        event_ = nullptr;
        erase_ = nullptr;
    }
    /// Whether the handle still holds a pair.
    explicit operator bool() const { return event_ != nullptr; }

  private:
    void* event_ = nullptr;
    HandlerKey key_;
    EraseFn erase_ = nullptr;
};

}  // namespace platform
