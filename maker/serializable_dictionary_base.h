#pragma once
// A key-value dictionary that scene files can hold as a component field and
// that is copied with its component when an object is cloned.
//
// In a scene file it is written as a JSON object whose members are the
// entries; keys are texts, or decimal numbers for integer keys, and each
// value is written as a field of the value's type would be (a number, an
// object path for references, a list of calls for inspector events):
//   "templates": {"coin": "Pickups/Coin", "gem": "Pickups/Gem"}
//   "byLevel": {"1": "Stages/First", "2": "Stages/Second"}
// Entries are enumerated in key order. References in values are resolved
// with the rest of the scene, so the entries must not be added to or removed
// between reading a file and the end of its load (nothing does).
#include <charconv>
#include <map>
#include <string>
#include <type_traits>

#include "platform/core/reflect.h"

namespace MorvoResources::MorvoUtils {

template <class TKey, class TValue>
class SerializableDictionaryBase {
  public:
    using key_type = TKey;
    using mapped_type = TValue;
    using Map = std::map<TKey, TValue>;

    size_t Count() const { return entries_.size(); }
    bool ContainsKey(const TKey& key) const { return entries_.contains(key); }
    /// Copies the value into `out` when the key is present.
    bool TryGetValue(const TKey& key, TValue& out) const {
        auto it = entries_.find(key);
        if (it == entries_.end()) return false;
        out = it->second;
        return true;
    }
    /// The value under `key`, or null.
    TValue* Find(const TKey& key) {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const TValue* Find(const TKey& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    /// Adds an entry; false (and nothing changed) when the key is present.
    bool Add(const TKey& key, TValue value) { return entries_.emplace(key, std::move(value)).second; }
    /// The value under `key`, made with its default when missing.
    TValue& operator[](const TKey& key) { return entries_[key]; }
    bool Remove(const TKey& key) { return entries_.erase(key) > 0; }
    void Clear() { entries_.clear(); }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    const Map& entries() const { return entries_; }
    Map& entries() { return entries_; }

  private:
    Map entries_;
};

/// Field codec of a dictionary type D (a SerializableDictionaryBase or a class
/// derived from one).
template <class D>
struct SerializableDictionaryCodec final : platform::FieldCodec {
    using K = typename D::key_type;
    using V = typename D::mapped_type;
    static_assert(std::is_same_v<K, std::string> || std::is_same_v<K, int>, "keys are texts or integers");

    static platform::Status KeyFromText(const std::string& text, K& out) {
        if constexpr (std::is_same_v<K, std::string>) {
            out = text;
            return {};
        } else {
            const char* first = text.data();
            const char* last = first + text.size();
            auto [ptr, ec] = std::from_chars(first, last, out);
            if (text.empty() || ec != std::errc() || ptr != last)
                return platform::Status::Error("key '" + text + "' is not an integer");
            return {};
        }
    }
    static std::string KeyToText(const K& key) {
        if constexpr (std::is_same_v<K, std::string>)
            return key;
        else
            return std::to_string(key);
    }

    platform::Status Read(const platform::Json& j, void* field, platform::LoadContext& ctx,
                          const std::string& where) const override {
        if (!platform::jsonio::IsObject(j)) return platform::Status::Error("expected an object of entries");
        D& d = *static_cast<D*>(field);
        d.Clear();
        const platform::FieldCodec* inner = platform::CodecFor<V>();
        return platform::jsonio::ForEachMember(
            j, [&](const std::string& text, const platform::Json& item) -> platform::Status {
                K key{};
                if (auto e = KeyFromText(text, key); !e.ok()) return e;
                // Integer keys "1" and "01" name the same entry; say so rather than
                // keep one of them silently.
                if (d.ContainsKey(key))
                    return platform::Status::Error("key '" + text + "' repeats an earlier key");
                V& value = d[key];
                if (auto e = inner->Read(item, &value, ctx, where + "/" + text); !e.ok())
                    return platform::Status::Error("entry '" + text + "': " + e.message());
                return {};
            });
    }
    void Copy(void* dst, const void* src, const platform::CloneContext& ctx) const override {
        const D& s = *static_cast<const D*>(src);
        D& d = *static_cast<D*>(dst);
        d.Clear();
        const platform::FieldCodec* inner = platform::CodecFor<V>();
        for (const auto& [key, value] : s) inner->Copy(&d[key], &value, ctx);
    }
    void WriteTo(const void* field, platform::Json& out) const override {
        const D& d = *static_cast<const D*>(field);
        platform::jsonio::SetObject(out);
        const platform::FieldCodec* inner = platform::CodecFor<V>();
        for (const auto& [key, value] : d)
            inner->WriteTo(&value, platform::jsonio::Member(out, KeyToText(key)));
    }
    const char* Kind() const override { return "dictionary"; }
};

}  // namespace MorvoResources::MorvoUtils

/// Lets scene files hold fields of the dictionary class D (at global scope,
/// in a header, after D).
#define GLOOPA_DICTIONARY_CODEC(D)                                                   \
    template <>                                                                      \
    struct platform::CustomCodec<D> {                                                \
        static constexpr bool value = true;                                          \
        static const platform::FieldCodec* Get() {                                   \
            static MorvoResources::MorvoUtils::SerializableDictionaryCodec<D> codec; \
            return &codec;                                                           \
        }                                                                            \
    };
