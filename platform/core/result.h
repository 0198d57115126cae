#pragma once
// The outcome of an operation that can fail at run time (reading a file,
// parsing a scene): ok, or an error with one message for the log. Marked
// [[nodiscard]] so a failure cannot be dropped without the compiler saying so;
// a caller that really means to ignore one writes `(void)`.
#include <string>
#include <utility>

#include "platform/core/assert.h"

namespace platform {

class [[nodiscard]] Status {
  public:
    /// Success.
    Status() = default;
    /// A failure; the message says what went wrong and where.
    static Status Error(std::string message) {
        GLOOPA_ASSERT(!message.empty(), "an error needs a message");
        Status s;
        s.message_ = std::move(message);
        return s;
    }

    bool ok() const { return message_.empty(); }
    /// The error message; empty on success.
    const std::string& message() const { return message_; }

    /// The same failure with text added after the message (ok stays ok).
    Status WithSuffix(const std::string& suffix) const { return ok() ? Status() : Error(message_ + suffix); }

  private:
    std::string message_;
};

}  // namespace platform
