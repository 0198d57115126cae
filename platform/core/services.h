#pragma once
// Services a run shares between its components: the asset database, the
// animator controllers, the SDK sink, the UI projector, the ground probe. Each
// world holds its own set, so a test's world takes its services with it when
// it goes; while no world exists the process-wide set stands in.
//
// The static facades (AssetDatabase::Current(), SdkEvents::Sink() and the
// like) reach them through FindService<T>(): the current world's first, then
// the process-wide set.
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Services {
  public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    /// Services go in the reverse order of their installation.
    ~Services() { Clear(); }

    template <class T>
    T* Find() const {
        for (const Slot& s : slots_)
            if (s.key == KeyOf<T>()) return static_cast<T*>(s.ptr);
        return nullptr;
    }
    /// Installs a service the set owns, replacing (and destroying) any earlier one.
    template <class T>
    T& Install(std::unique_ptr<T> service) {
        T* raw = service.get();
        Put(KeyOf<T>(), raw, std::shared_ptr<void>(std::move(service)));
        return *raw;
    }
    /// Installs a service the caller owns and keeps alive while it is installed.
    template <class T>
    void Lend(T* service) {
        Put(KeyOf<T>(), service, nullptr);
    }
    template <class T>
    void Remove() {
        Put(KeyOf<T>(), nullptr, nullptr);
    }
    void Clear() {
        while (!slots_.empty()) {
            // Moved out first: a service's destructor may look at the set.
            Slot last = std::move(slots_.back());
            slots_.pop_back();
        }
    }

  private:
    using Key = const void*;
    template <class T>
    static Key KeyOf() {
        static const char key = 0;
        return &key;
    }
    struct Slot {
        Key key = nullptr;
        void* ptr = nullptr;
        std::shared_ptr<void> owner;
    };
    void Put(Key key, void* ptr, std::shared_ptr<void> owner) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].key == key) {
                Slot old = std::move(slots_[i]);
                slots_.erase(slots_.begin() + static_cast<long>(i));
                break;  // `old` goes here, after the set is consistent again
            }
        if (ptr) slots_.push_back({key, ptr, std::move(owner)});
    }
    std::vector<Slot> slots_;
};

/// The set used while no world exists.
Services& ProcessServices();
/// The current world's set, or the process-wide one while no world exists.
Services& CurrentServices();
/// The current world's set, or null.
Services* WorldServices();

/// The service of type T: the current world's, else the process-wide one, else null.
template <class T>
T* FindService() {
    if (Services* w = WorldServices())
        if (T* t = w->Find<T>()) return t;
    return ProcessServices().Find<T>();
}

/// The service of type T, made (default-constructed) in the current set when
/// there is none yet.
template <class T>
T& ServiceOrDefault() {
    if (T* t = FindService<T>()) return *t;
    return CurrentServices().Install(std::make_unique<T>());
}

}  // namespace platform
