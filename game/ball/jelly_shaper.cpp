/*
 * Every way of picking a shape, be it an event, a key, a random draw or a sequence step, writes
 * currentShape and then goes through UpdateShape. That switches the visuals first and raises
 * OnSlimeShapeUpdate last, so listeners find the new shape already applied.
 */
#include "game/ball/jelly_shaper.h"

#include "game/ball/ball_visuals.h"
#include "game/ball/jelly_shape_changer.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

GLOOPA_RECORD_DEF(Gloopa::SlimeShapeObject) {
    r.Field("SlimeShape", &Gloopa::SlimeShapeObject::SlimeShape);
    r.Field("Object", &Gloopa::SlimeShapeObject::Object);
    r.Field("ballVisual", &Gloopa::SlimeShapeObject::ballVisual);
}

namespace Gloopa {

GLOOPA_COMPONENT(JellyShaper, "JellyShaper") {
    t.Field("slimeShapeObjects", &JellyShaper::slimeShapeObjects);
    t.Field("currentShape", &JellyShaper::currentShape);
    t.Method("ChangeShape", &JellyShaper::ChangeShape);
    t.Method("ChangeShapeRandom", &JellyShaper::ChangeShapeRandom);
    t.Method("ChangeShapeSequence", &JellyShaper::ChangeShapeSequence);
}

void JellyShaper::Awake() {
    sub_ = JellyShapeChanger::OnMustChangeShape.Subscribe(this, &JellyShaper::ChangeShape);
}

void JellyShaper::OnDestroy() { sub_.Reset(); }

void JellyShaper::Start() {
    for (auto& entry : slimeShapeObjects)
        if (auto* o = entry.Object.Get()) o->SetActive(true);
    // Applies the authored shape, which also hides the visuals of the other objects just switched
    // on.
    UpdateShape();
}

void JellyShaper::Update() {
    const platform::Input& in = world()->input();
    // Each key acts on its own; when several go down in one frame the last wins.
    if (in.GetKeyDown(platform::Key::Alpha1)) ChangeShape(JellyShapeType::Sphere);
    if (in.GetKeyDown(platform::Key::Alpha2)) ChangeShape(JellyShapeType::Box);
    if (in.GetKeyDown(platform::Key::Alpha3)) ChangeShape(JellyShapeType::Pyramid);
}

void JellyShaper::ChangeShape(JellyShapeType slimeShape) {
    currentShape = slimeShape;
    UpdateShape();
}

void JellyShaper::ChangeShapeRandom() {
    // The cast needs 0, 1 or 2, so the enum values must stay contiguous from 0 and agree with
    // kJellyShapeCount.
    currentShape = static_cast<JellyShapeType>(platform::Random::RangeInt(0, kJellyShapeCount));
    UpdateShape();
}

void JellyShaper::ChangeShapeSequence() {
    // From Pyramid, (2 + 1) % 3 gives 0, which is Sphere again.
    currentShape = static_cast<JellyShapeType>((static_cast<int>(currentShape) + 1) % kJellyShapeCount);
    UpdateShape();
}

void JellyShaper::UpdateShape() {
    // Entries without a visual are skipped; if no entry has the current shape, all visuals end up
    // hidden.
    for (auto& entry : slimeShapeObjects)
        if (auto* v = entry.ballVisual.Get()) v->SetActive(entry.SlimeShape == currentShape);
    OnSlimeShapeUpdate.Raise(currentShape);
}

}  // namespace Gloopa
