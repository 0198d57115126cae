#pragma once
// Readable C++ type names for messages.
#include <string>
#include <typeinfo>

namespace platform {

/// The C++ name of a type as people write it ("Gloopa::Stage"), for messages.
std::string ReadableTypeName(const std::type_info& t);

}  // namespace platform
