#pragma once
// How a header declares a field type to the component reflection without
// pulling it in: records (plain structs read from JSON objects) and types with
// their own codec. The definitions live in reflect.h, which the .cpp files
// that register types include.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

struct FieldCodec;

/// The codec of a field type (defined in reflect.h).
template <class T>
const FieldCodec* CodecFor();

/// Plain records (structs) read from JSON objects: declare with
/// GLOOPA_RECORD_DECL(Type) in its header and describe the fields with
/// GLOOPA_RECORD_DEF(Type) { r.Field("name", &Type::name); } in a .cpp file.
template <class T>
struct RecordFields {
    std::vector<std::pair<std::string, std::function<void*(T*)>>> addrs;
    std::vector<const FieldCodec*> codecs;
    template <class M>
    void Field(const std::string& n, M T::*member);
};
template <class T>
RecordFields<T>& RecordOf();  // defined by GLOOPA_RECORD_DEF

// Marker for record types.
template <class T>
struct IsRecord : std::false_type {};

/// Types with their own codec (inspector events, curves) specialise this with
/// `static constexpr bool value = true; static const FieldCodec* Get();`.
template <class T>
struct CustomCodec {
    static constexpr bool value = false;
};

}  // namespace platform

/// Declares a record type (in a header, at global namespace scope).
#define GLOOPA_RECORD_DECL(T)                         \
    template <>                                       \
    struct platform::IsRecord<T> : std::true_type {}; \
    template <>                                       \
    platform::RecordFields<T>& platform::RecordOf<T>();
