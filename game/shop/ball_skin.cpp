/*
 * Applies a skin's colours, face and trail to the ball's visuals. Awake dresses the ball in the
 * equipped skin and then follows the shop's equip event; both paths end in Apply, which passes the
 * face of a visual that has one on to ApplyFace. Mouth and tongue objects are made when a skin
 * first needs them and are afterwards hidden or reused, not destroyed.
 */
#include "game/shop/ball_skin.h"

#include "game/ball/ball_visuals.h"
#include "game/shop/skin_catalog.h"
#include "game/shop/skin_shop.h"
#include "platform/anim/trail_renderer.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/material.h"
#include "platform/gfx/renderer.h"

namespace Gloopa::Shop {

// No fields are registered: the skin comes from the shop, not from authored data.
GLOOPA_COMPONENT(BallSkin, "BallSkin") {}

namespace {

using platform::Vec3;

// The white of an eye as the classic face has it; the styles scale from it.
Vec3 EyeScale(EyeStyle s) {
    // The styles differ in width and height; depth stays 0.12. A value outside the enum gets the
    // Round size.
    switch (s) {
        case EyeStyle::Wide:
            return {0.31f, 0.28f, 0.12f};
        case EyeStyle::Tall:
            return {0.2f, 0.37f, 0.12f};
        case EyeStyle::Sleepy:
            return {0.28f, 0.15f, 0.12f};
        case EyeStyle::Round:
        default:
            return {0.24f, 0.3f, 0.12f};
    }
}

Vec3 MouthScale(MouthStyle s) {
    switch (s) {
        case MouthStyle::Smile:
            return {0.22f, 0.06f, 0.06f};
        case MouthStyle::Open:
            return {0.13f, 0.13f, 0.06f};
        case MouthStyle::Grin:
            return {0.32f, 0.1f, 0.06f};
        case MouthStyle::Tongue:
            return {0.2f, 0.11f, 0.06f};
        case MouthStyle::None:
        // ApplyFace hides the mouth for None before asking for a size, so this zero is a fallback.
        default:
            return {0, 0, 0};
    }
}

void SetUnlitColor(platform::SceneObject* o, const platform::Color& c) {
    // Accepts null so that callers can pass a ChildNamed result directly, as with an eye that has
    // no pupil.
    if (!o) return;
    if (auto* r = o->GetComponent<platform::MeshRenderer>()) r->GetMaterial().SetColor("_Color", c);
}

platform::SceneObject* ChildNamed(platform::SceneObject* parent, const char* name) {
    platform::Transform* t = parent ? parent->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

/// A small unlit sphere under `parent`, made once and found again after.
platform::SceneObject* FacePart(platform::World* w, platform::SceneObject* parent, const char* name) {
    // Looking by name first is what keeps repeated skin changes from stacking up duplicate parts.
    if (platform::SceneObject* found = ChildNamed(parent, name)) return found;
    platform::SceneObject* o = w->CreateObjectIn(*parent->scene(), name, parent->transform());
    auto* r = o->AddComponent<platform::MeshRenderer>();
    r->mesh = platform::MeshKind::Sphere;
    r->castShadows = false;
    r->GetMaterial().shader = "unlit";
    return o;
}

}  // namespace

void BallSkin::Awake() {
    Apply(SkinShop::Equipped(SkinCatalog::Shipped()));
    equippedSub_ = SkinShop::OnSkinEquipped.Subscribe(this, [this](std::string id) {
        // An id the catalog does not know leaves the present skin on.
        if (const Skin* s = SkinCatalog::Shipped().Find(id)) Apply(*s);
    });
}

void BallSkin::OnDestroy() { equippedSub_.Reset(); }

void BallSkin::Apply(const Skin& skin) {
    // Set before the loop, so wornId() names this skin even when the ball has no visuals to
    // colour.
    wornId_ = skin.id;
    for (BallVisuals* v : GetComponentsInChildren<BallVisuals>(true)) {
        if (auto* r = v->GetComponent<platform::SkinnedMeshRenderer>()) {
            platform::Material& m = r->GetMaterial();
            m.SetColor(platform::jelly_props::kMain, skin.colors.main);
            m.SetColor(platform::jelly_props::kShadow, skin.colors.shadow);
            m.SetColor(platform::jelly_props::kRim, skin.colors.rim);
        }
        // Only stored on the visuals here; the living colours set above stay in the material.
        v->mainColorWhenDead = skin.dead.main;
        v->shadowColorWhenDead = skin.dead.shadow;
        v->rimColorWhenDead = skin.dead.rim;
        if (platform::SceneObject* face = v->face.Get()) ApplyFace(face, skin);
        if (platform::SceneObject* trail = v->trail.Get())
            if (auto* t = trail->GetComponent<platform::TrailRenderer>()) {
                t->startColor = skin.trail.color;
                // Same colour with alpha 0, so the trail fades out along its length without
                // shifting hue.
                t->endColor =
                    platform::Color(skin.trail.color.r, skin.trail.color.g, skin.trail.color.b, 0.f);
                t->width = skin.trail.width;
            }
    }
}

void BallSkin::ApplyFace(platform::SceneObject* face, const Skin& skin) {
    for (const char* eyeName : {"EyeL", "EyeR"}) {
        platform::SceneObject* eye = ChildNamed(face, eyeName);
        if (!eye) continue;
        eye->transform()->SetLocalScale(EyeScale(skin.face.eyes));
        SetUnlitColor(eye, skin.face.eyeColor);
        SetUnlitColor(ChildNamed(eye, "Pupil"), skin.face.pupilColor);
    }
    const bool hasMouth = skin.face.mouth != MouthStyle::None;
    // Looked up without creating, so a skin with no mouth never adds the object.
    platform::SceneObject* mouth = ChildNamed(face, "Mouth");
    if (!hasMouth) {
        if (mouth) mouth->SetActive(false);
        return;
    }
    mouth = FacePart(world(), face, "Mouth");
    mouth->SetActive(true);
    mouth->transform()->SetLocalPosition(Vec3(0, -0.17f, -0.01f));
    mouth->transform()->SetLocalScale(MouthScale(skin.face.mouth));
    SetUnlitColor(mouth, skin.face.mouthColor);
    // The tongue is a child of the mouth, so hiding the mouth hides it too, and the early return
    // above need not touch it.
    platform::SceneObject* tongue = ChildNamed(mouth, "Tongue");
    if (skin.face.mouth == MouthStyle::Tongue) {
        tongue = FacePart(world(), mouth, "Tongue");
        tongue->SetActive(true);
        tongue->transform()->SetLocalPosition(Vec3(0.1f, -0.35f, -0.3f));
        // Relative to the mouth: with the Tongue mouth at 0.2 by 0.11, this comes to 0.1 wide and
        // 0.077 high in face units.
        tongue->transform()->SetLocalScale(Vec3(0.5f, 0.7f, 0.6f));
        SetUnlitColor(tongue, platform::Color(1.f, 0.45f, 0.6f, 1));
    } else if (tongue) {
        // Needed when a skin with another mouth follows one with a tongue, since the mouth object
        // is shared.
        tongue->SetActive(false);
    }
}

}  // namespace Gloopa::Shop
