/*
 * Gives scene fields five distinct dictionary types and pairs each with a codec that reads, clones
 * and writes its entries.
 */
#pragma once
// The named dictionaries scenes can hold. Each adds nothing to
// SerializableDictionary; the names let a field say what it maps.
#include <string>

#include "maker/serializable_dictionary.h"
#include "platform/core/inspector_event.h"
#include "platform/ui/image.h"

namespace MorvoResources::MorvoUtils {

class StringSceneObjectDictionary
    : public SerializableDictionary<std::string, platform::Ref<platform::SceneObject>> {};
class StringActionDictionary : public SerializableDictionary<std::string, platform::InspectorEvent> {};
class StringFloatDictionary : public SerializableDictionary<std::string, float> {};
class StringImageDictionary : public SerializableDictionary<std::string, platform::Ref<platform::Image>> {};
// Integer keys are parsed from the member text: "07" is read as 7 and written back as "7", while
// "7a" fails the read.
class IntSceneObjectDictionary : public SerializableDictionary<int, platform::Ref<platform::SceneObject>> {};

}  // namespace MorvoResources::MorvoUtils

// The codec specialisation for SerializableDictionary does not match classes derived from it, so
// each named dictionary needs its own line here.
GLOOPA_DICTIONARY_CODEC(MorvoResources::MorvoUtils::StringSceneObjectDictionary)
GLOOPA_DICTIONARY_CODEC(MorvoResources::MorvoUtils::StringActionDictionary)
GLOOPA_DICTIONARY_CODEC(MorvoResources::MorvoUtils::StringFloatDictionary)
GLOOPA_DICTIONARY_CODEC(MorvoResources::MorvoUtils::StringImageDictionary)
GLOOPA_DICTIONARY_CODEC(MorvoResources::MorvoUtils::IntSceneObjectDictionary)
