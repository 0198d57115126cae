#pragma once
// Static multicast events. Add appends a (listener, handler) pair, Remove takes
// out the last equal pair, Raise calls the pairs present when it began, in order,
// and skips pairs whose listener object has been destroyed. A handler may add or
// remove pairs while a raise runs: a pair added then waits for the next raise, a
// pair removed then is still called by the raises already running (like a
// snapshot of the list taken when each raise began) but by no later one. Raise
// never allocates (unless a trace is being written).
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/event_trace.h"
#include "platform/core/handler_key.h"
#include "platform/core/object.h"
#include "platform/core/subscription.h"

namespace platform {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    /// `qualifiedName` is "Owner.Event" as written to traces.
    explicit Event(const char* qualifiedName = "") : name_(qualifiedName) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    const char* Name() const { return name_; }

    /// Member handler: `ev.Add(this, &Me::OnThing)`.
    template <class C>
    void Add(C* listener, void (C::*method)(Args...)) {
        Push(HandlerKey::Of(listener, method), LifeOf(listener),
             [listener, method](Args... a) { (listener->*method)(a...); });
    }
    template <class C>
    void Remove(C* listener, void (C::*method)(Args...)) {
        Erase(HandlerKey::Of(listener, method));
    }

    /// Member handler held by a handle: the pair leaves the event when the
    /// returned Subscription is dropped. `sub_ = ev.Subscribe(this, &Me::OnThing)`.
    template <class C>
    [[nodiscard]] Subscription Subscribe(C* listener, void (C::*method)(Args...)) {
        Add(listener, method);
        return Subscription(this, HandlerKey::Of(listener, method), &EraseThunk);
    }
    /// Any callable, identified by (listener, key), held by a handle.
    [[nodiscard]] Subscription Subscribe(const void* key, Handler fn, const Object* listener = nullptr) {
        Add(key, std::move(fn), listener);
        return Subscription(this, HandlerKey::Of(listener, key), &EraseThunk);
    }

    /// Free function handler.
    void Add(void (*fn)(Args...)) { Push(HandlerKey::Of(nullptr, fn), nullptr, fn); }
    void Remove(void (*fn)(Args...)) { Erase(HandlerKey::Of(nullptr, fn)); }

    /// Any callable, identified by (listener, key). When `listener` is an Object,
    /// the handler is skipped once that object is destroyed.
    void Add(const void* key, Handler fn, const Object* listener = nullptr) {
        Push(HandlerKey::Of(listener, key), listener ? listener->Token() : nullptr, std::move(fn));
    }
    void Remove(const void* key, const Object* listener = nullptr) { Erase(HandlerKey::Of(listener, key)); }

    void Raise(Args... args) {
        if (name_[0] && EventTrace::Active()) {
            const TraceArg written[] = {TraceArg(), TraceValue(args)...};  // [0]: no zero-size array
            EventTrace::Write(name_, written + 1, sizeof...(Args));
        }
        if (entries_.empty()) return;
        const size_t count = entries_.size();
        const uint64_t raise = ++raiseSeq_;
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            Entry& e = entries_[i];
            // Removed before this raise began: gone. One removed while this
            // raise runs is still called by it.
            if (e.removed && raise > e.removedAt) continue;
            if (e.tracksLife && (!e.life || !e.life->target || !e.life->target->IsAlive())) continue;
            // Stays valid while it runs: a Push during a raise retires the old
            // storage instead of freeing it.
            Handler* fn = &entries_[i].fn;
            (*fn)(args...);
        }
        if (--depth_ == 0) {
            if (dirty_)
                Compact();
            else if (!retired_.empty())
                retired_.clear();  // storage outgrown by Adds during the raise
        }
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }
    /// Drops every pair (tests only: the game never clears an event).
    void ClearForTests() {
        if (depth_ == 0)
            entries_.clear();
        else
            for (auto& e : entries_) {
                e.removed = dirty_ = true;
                e.removedAt = 0;  // cleared: not even the running raises call it
            }
    }

  private:
    static void EraseThunk(void* self, const HandlerKey& key) { static_cast<Event*>(self)->Erase(key); }

    struct Entry {
        HandlerKey key;
        std::shared_ptr<LifeToken> life;
        bool tracksLife = false;
        bool removed = false;
        uint64_t removedAt = 0;  // latest raise begun when it was removed
        Handler fn;
    };

    template <class C>
    static std::shared_ptr<LifeToken> LifeOf(C* listener) {
        if constexpr (std::is_base_of_v<Object, C>)
            return listener ? listener->Token() : nullptr;
        else
            return nullptr;
    }

    void Push(HandlerKey key, std::shared_ptr<LifeToken> life, Handler fn) {
        Entry e;
        e.key = key;
        e.tracksLife = life != nullptr;
        e.life = std::move(life);
        e.fn = std::move(fn);
        if (depth_ > 0 && entries_.size() == entries_.capacity()) {
            // Keep the handler being called in place: grow via a copy we swap in
            // after the raise would be complex; std::function is moved safely, but
            // the running std::function object must not move. Reserve generously.
            std::vector<Entry> grown;
            grown.reserve(entries_.capacity() * 2 + 4);
            for (auto& old : entries_) grown.push_back(old);
            retired_.push_back(std::move(entries_));
            entries_ = std::move(grown);
        }
        entries_.push_back(std::move(e));
    }

    void Erase(const HandlerKey& key) {
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (!e.removed && e.key == key) {
                if (depth_ > 0) {
                    e.removed = true;
                    e.removedAt = raiseSeq_;
                    dirty_ = true;
                } else {
                    entries_.erase(entries_.begin() + static_cast<long>(i));
                }
                return;
            }
        }
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        retired_.clear();
        dirty_ = false;
    }

    const char* name_;
    std::vector<Entry> entries_;
    std::vector<std::vector<Entry>> retired_;  // storage kept alive while a raise runs
    uint64_t raiseSeq_ = 0;                    // numbers the raises, to tell which began before a removal
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
