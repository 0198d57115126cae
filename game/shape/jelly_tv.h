#pragma once
// A display that mirrors the ball's shape: of its entries, only the one of the
// current shape is shown.
#include <vector>

#include "game/ball/jelly_shape_type.h"
#include "platform/core/component.h"
#include "platform/core/subscription.h"

namespace Gloopa {

class JellyTV : public platform::Component {
  public:
    struct JellyShapes {
        JellyShapeType jellyShapeType = JellyShapeType::Sphere;
        platform::Ref<platform::SceneObject> obj;
    };
    std::vector<JellyShapes> jellyShapes;

    void Start() override;
    void OnDestroy() override;

  private:
    void UpdateTVShape(JellyShapeType shape);
    platform::Subscription sub_;
};

}  // namespace Gloopa

GLOOPA_RECORD_DECL(Gloopa::JellyTV::JellyShapes)
