#pragma once
// Reading JSON files for the asset loaders, and the checks on names that
// become paths under the assets folder.
#include <string>

#include "platform/core/reflect.h"

namespace platform {

/// Reads and parses `fullPath`. Errors name `displayName` ("assets/scenes/A.json"):
/// "<display>: file not found" or "<display>: invalid JSON at line L, column C: ..."
/// (see ParseJsonText). Never throws.
Status ReadJsonFile(const std::string& fullPath, const std::string& displayName, Json& out);

/// Escapes one JSON pointer token ("~" -> "~0", "/" -> "~1").
std::string PointerToken(const std::string& key);

/// A template or scene name: segments of [A-Za-z0-9_-] separated by single '/',
/// not starting or ending with '/'. Such a name cannot leave its folder.
bool IsSafeAssetName(const std::string& name);

/// A file path relative to the assets folder: segments of [A-Za-z0-9_.-]
/// separated by single '/', none of them "." or "..", no leading '/'.
bool IsSafeRelativePath(const std::string& path);

/// Reads `j` through `codec` into `value` and turns the codec's nested
/// message ("field 'a': [2]: expected a number") into a place under `where`
/// ("<where>/a/2: expected a number").
Status ReadWithPlace(const FieldCodec& codec, const Json& j, void* value, LoadContext& ctx,
                     const std::string& where);

}  // namespace platform
