#pragma once
// The jelly's three shapes and the record that ties one shape to its objects on
// the ball. Shape gates, machine tubes and transitions all compare against
// JellyShapeType, so its values are part of the puzzle of a stage.
#include "platform/core/enum_names.h"
#include "platform/core/field_types.h"
#include "platform/core/object.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace Gloopa {

class BallVisuals;

/// The jelly's shape.
enum class JellyShapeType : int { Sphere = 0, Box = 1, Pyramid = 2 };
GLOOPA_ENUM(JellyShapeType, "Sphere", "Box", "Pyramid")

/// Number of shapes (for sequences and random draws).
inline constexpr int kJellyShapeCount = 3;

/// One shape on the ball: the shape, its object (switched on at start) and the
/// visual that shows it. Scene files write it as
/// {"SlimeShape": "Box", "Object": "VisiblePart/Box", "ballVisual": "VisiblePart/Box"}.
struct SlimeShapeObject {
    JellyShapeType SlimeShape = JellyShapeType::Sphere;
    platform::Ref<platform::SceneObject> Object;
    platform::Ref<BallVisuals> ballVisual;
};

}  // namespace Gloopa

GLOOPA_RECORD_DECL(Gloopa::SlimeShapeObject)
