#include "game/shape/jelly_tv.h"

#include "game/ball/jelly_shaper.h"
#include "platform/core/reflect.h"

GLOOPA_RECORD_DEF(Gloopa::JellyTV::JellyShapes) {
    r.Field("jellyShapeType", &Gloopa::JellyTV::JellyShapes::jellyShapeType);
    r.Field("obj", &Gloopa::JellyTV::JellyShapes::obj);
}

namespace Gloopa {

GLOOPA_COMPONENT(JellyTV, "JellyTV") { t.Field("jellyShapes", &JellyTV::jellyShapes); }

void JellyTV::Start() {
    // Subscribing on start: the ball's starting shape arrives only when this
    // display starts before the ball does.
    sub_ = JellyShaper::OnSlimeShapeUpdate.Subscribe(this, &JellyTV::UpdateTVShape);
}

void JellyTV::OnDestroy() { sub_.Reset(); }

void JellyTV::UpdateTVShape(JellyShapeType shape) {
    for (auto& entry : jellyShapes)
        if (auto* o = entry.obj.Get()) o->SetActive(entry.jellyShapeType == shape);
}

}  // namespace Gloopa
