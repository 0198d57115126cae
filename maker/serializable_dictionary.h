#pragma once
// SerializableDictionary<TKey, TValue>: the library's name for a dictionary
// that scene files can hold (see serializable_dictionary_base.h); it adds
// nothing to its base. The named dictionaries live in
// serializable_dictionaries.h.
#include "maker/serializable_dictionary_base.h"

namespace MorvoResources::MorvoUtils {

template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue> {};

}  // namespace MorvoResources::MorvoUtils

template <class TKey, class TValue>
struct platform::CustomCodec<MorvoResources::MorvoUtils::SerializableDictionary<TKey, TValue>> {
    static constexpr bool value = true;
    static const platform::FieldCodec* Get() {
        static MorvoResources::MorvoUtils::SerializableDictionaryCodec<
            MorvoResources::MorvoUtils::SerializableDictionary<TKey, TValue>>
            codec;
        return &codec;
    }
};
