#pragma once
// Liveness for scene things. Every SceneObject and Component owns a small shared
// token; Ref<T> keeps the token, not the target, so a destroyed target reads as
// empty instead of dangling.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/assert.h"

namespace platform {

class Object;

/// Shared between an Object and every Ref to it; cleared when the object dies.
struct LifeToken {
    Object* target = nullptr;
    uint64_t id = 0;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once Destroy() has been asked for (the object may still exist until
    /// the end of the frame).
    bool IsAlive() const { return token_->target != nullptr && !destroyRequested_; }
    uint64_t InstanceId() const { return token_->id; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

  protected:
    friend class World;
    friend class SceneObject;
    void MarkDestroyRequested() { destroyRequested_ = true; }
    bool destroyRequested_ = false;

  private:
    std::shared_ptr<LifeToken> token_;
};

/// Non-owning reference that knows whether its target is still alive.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        if (!target) {
            token_.reset();
            ptr_ = nullptr;
            return;
        }
        token_ = static_cast<const Object*>(target)->Token();
        ptr_ = target;
    }

    /// The target, or nullptr when none was set or it has been destroyed.
    T* Get() const {
        if (!token_ || !token_->target) return nullptr;
        if (!static_cast<const Object*>(ptr_)->IsAlive()) return nullptr;
        return ptr_;
    }
    /// The target even while its destruction is pending at the end of the frame.
    T* GetEvenIfDying() const { return token_ && token_->target ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    /// The target; a debug build stops here when it is gone (check with
    /// `if (ref)` or use Get() where it may be).
    T* operator->() const {
        T* t = Get();
        GLOOPA_ASSERT(t != nullptr, "Ref dereferenced with no live target");
        return t;
    }
    T& operator*() const {
        T* t = Get();
        GLOOPA_ASSERT(t != nullptr, "Ref dereferenced with no live target");
        return *t;
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    /// True when a target was set at some point, alive or not.
    bool WasSet() const { return token_ != nullptr; }

  private:
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

/// True when `p` is set and alive (components and scene objects).
inline bool Alive(const Object* p) { return p && p->IsAlive(); }

}  // namespace platform
