/*
 * Draws a jelly out of plain UI images and animates it by changing their sizes and positions.
 * Build creates the parts once, Show colours them for a skin and remembers its eye and mouth
 * styles, and Pose lays everything out from a lift and a squash value. Update drives Pose each
 * frame for a bouncing preview, while a still one is posed just by Build and Show. Build has to
 * come before Show, since colours are written straight to the images and not kept for later.
 */
#include "game/shop/skin_preview.h"

#include <cmath>

#include "game/interface/ui_kit.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Gloopa::Shop {

GLOOPA_COMPONENT(SkinPreview, "SkinPreview") {}

namespace {

using platform::Vec2;
using UiKit::Hex;

// One bounce: up and down in this many seconds.
constexpr float kBounceTime = 0.85f;

// Width and height as fractions of the body's current width and height, so the eyes squash and
// stretch with it. Round takes the default branch.
Vec2 EyeSize(EyeStyle s) {
    switch (s) {
        case EyeStyle::Wide:
            return {0.25f, 0.22f};
        case EyeStyle::Tall:
            return {0.16f, 0.3f};
        case EyeStyle::Sleepy:
            return {0.22f, 0.1f};
        default:
            return {0.19f, 0.24f};
    }
}

Vec2 MouthSize(MouthStyle s) {
    switch (s) {
        case MouthStyle::Smile:
            return {0.2f, 0.06f};
        case MouthStyle::Open:
            return {0.12f, 0.12f};
        case MouthStyle::Grin:
            return {0.3f, 0.09f};
        case MouthStyle::Tongue:
            return {0.18f, 0.1f};
        default:
            return {0, 0};
    }
}

// Gives null for a part that has not been built, which lets Show skip it.
platform::Image* ImageOf(const platform::Ref<platform::RectTransform>& r) {
    return r ? r->gameObject()->GetComponent<platform::Image>() : nullptr;
}

}  // namespace

// Sizes given to the parts here are placeholders that Pose replaces. size_ and bouncing_ must be
// set before the closing Pose call, which reads both.
void SkinPreview::Build(float size, bool bouncing) {
    size_ = size;
    bouncing_ = bouncing;
    platform::Transform* t = transform();
    auto part = [&](const char* name, float corner) {
        platform::RectTransform* r = UiKit::Rect(t, name, {0.5f, 0.5f}, {0, 0}, {10, 10});
        UiKit::Paint(r, Hex(0xFFFFFF), corner, false);
        return platform::Ref<platform::RectTransform>(r);
    };
    for (int i = 0; i < 3; ++i) trail_[i] = part("Trail", 0.5f);
    shadow_ = part("Shadow", 0.5f);
    body_ = part("Body", 0.5f);
    rim_ = part("Shine", 0.5f);
    eyeL_ = part("EyeL", 0.5f);
    eyeR_ = part("EyeR", 0.5f);
    pupilL_ = part("PupilL", 0.5f);
    pupilR_ = part("PupilR", 0.5f);
    mouthRt_ = part("Mouth", 0.5f);
    tongue_ = part("Tongue", 0.5f);
    if (auto* img = ImageOf(shadow_)) img->color = Hex(0x1A0B3D, 0.35f);
    for (int i = 0; i < 3; ++i) trail_[i]->gameObject()->SetActive(bouncing_);
    Pose(0.f, 0.f);
}

void SkinPreview::Show(const Skin& skin) {
    mouth_ = skin.face.mouth;
    eyes_ = skin.face.eyes;
    if (auto* i = ImageOf(body_)) i->color = skin.colors.main;
    if (auto* i = ImageOf(rim_))
        i->color = platform::Color(skin.colors.rim.r, skin.colors.rim.g, skin.colors.rim.b, 0.7f);
    if (auto* i = ImageOf(eyeL_)) i->color = skin.face.eyeColor;
    if (auto* i = ImageOf(eyeR_)) i->color = skin.face.eyeColor;
    if (auto* i = ImageOf(pupilL_)) i->color = skin.face.pupilColor;
    if (auto* i = ImageOf(pupilR_)) i->color = skin.face.pupilColor;
    if (auto* i = ImageOf(mouthRt_)) i->color = skin.face.mouthColor;
    if (auto* i = ImageOf(tongue_)) i->color = Hex(0xFF7399);
    // Older blobs are fainter: the factors are 0.8, 0.58 and 0.36, so a trail alpha of 0.6 gives
    // about 0.48, 0.35 and 0.22.
    for (int k = 0; k < 3; ++k)
        if (auto* i = ImageOf(trail_[k]))
            i->color = platform::Color(skin.trail.color.r, skin.trail.color.g, skin.trail.color.b,
                                       skin.trail.color.a * (0.8f - 0.22f * static_cast<float>(k)));
    if (mouthRt_) mouthRt_->gameObject()->SetActive(mouth_ != MouthStyle::None);
    if (tongue_) tongue_->gameObject()->SetActive(mouth_ == MouthStyle::Tongue);
    // The new eye and mouth sizes take effect only through Pose, and a still preview gets no later
    // call from Update. phase_ is left alone, so a bouncing preview carries on from where it was
    // at the next frame.
    Pose(0.f, 0.f);
}

void SkinPreview::Update() {
    if (!bouncing_) return;
    phase_ += platform::Time::unscaledDeltaTime() / kBounceTime;
    if (phase_ >= 1.f) phase_ -= 1.f;
    // Up and down along a parabola; squashed for the moment it touches down,
    // stretched while it moves fast just after and before.
    const float p = phase_;
    // Lift is 0 at both ends of the phase and 1 at 0.5. Squash starts at 0.35 on landing and fades
    // to 0 by phase 0.08, then turns negative (a stretch) while the jelly is low and fast, reaches
    // 0 at the top, and from 0.94 grows to 0.2 just before the next landing.
    const float lift = 4.f * p * (1.f - p);
    const float squash = p < 0.08f ? (1.f - p / 0.08f) * 0.35f
                                   : (p > 0.94f ? (p - 0.94f) / 0.06f * 0.2f : -0.12f * (1.f - lift));
    Pose(lift, squash);
}

// Places every part relative to the body, whose lower edge rests on `bottom` at lift 0 however
// much it is squashed. With size 100, lift 0 and squash 0.35 the body is 135 by 65 and its centre
// sits at -90 + 32.5 = -57.5; at lift 1 without squash the centre is at 50. A still preview has no
// jump and is centred on 0.
void SkinPreview::Pose(float lift, float squash) {
    if (!body_) return;
    const float s = size_;
    const float w = s * (1.f + squash), h = s * (1.f - squash);
    const float jump = bouncing_ ? s * 0.9f : 0.f;
    const float bottom = bouncing_ ? -s * 0.9f : -s * 0.5f;
    const float y = bottom + h * 0.5f + lift * jump;
    body_->sizeDelta = Vec2(w, h);
    body_->anchoredPosition = Vec2(0, y);
    rim_->sizeDelta = Vec2(w * 0.28f, h * 0.18f);
    rim_->anchoredPosition = Vec2(-w * 0.2f, y + h * 0.28f);
    // The shadow shrinks as the jelly rises.
    const float shadowW = s * (0.9f - 0.35f * lift) * (1.f + squash * 0.5f);
    shadow_->sizeDelta = Vec2(shadowW, s * 0.14f);
    shadow_->anchoredPosition = Vec2(0, bottom);
    shadow_->gameObject()->SetActive(bouncing_);
    const Vec2 eye = EyeSize(eyes_);
    const float eyeY = y + h * 0.08f;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.f : 1.f;
        auto& e = side == 0 ? eyeL_ : eyeR_;
        auto& pu = side == 0 ? pupilL_ : pupilR_;
        e->sizeDelta = Vec2(w * eye.x, h * eye.y);
        e->anchoredPosition = Vec2(sx * w * 0.16f, eyeY);
        // The height follows the smaller eye fraction, so tall eyes do not get stretched pupils
        // (0.16 counts, not 0.3) and sleepy ones keep theirs within the narrow white.
        pu->sizeDelta = Vec2(w * eye.x * 0.55f, h * std::min(eye.y, eye.x) * 0.6f);
        // Both pupils shift the same way, right and slightly down, so the eyes look in one
        // direction instead of crossing.
        pu->anchoredPosition = Vec2(sx * w * 0.16f + w * 0.02f, eyeY - h * eye.y * 0.12f);
    }
    const Vec2 m = MouthSize(mouth_);
    mouthRt_->sizeDelta = Vec2(w * m.x, h * m.y);
    mouthRt_->anchoredPosition = Vec2(0, y - h * 0.17f);
    tongue_->sizeDelta = Vec2(w * m.x * 0.5f, h * m.y * 0.8f);
    tongue_->anchoredPosition = Vec2(w * 0.03f, y - h * 0.17f - h * m.y * 0.45f);
    for (int k = 0; k < 3; ++k) {
        // Blobs left behind on the way up and down, smaller the older.
        const float r = s * (0.42f - 0.1f * static_cast<float>(k));
        trail_[k]->sizeDelta = Vec2(r, r);
        // Blobs trail opposite to the motion: below the body in the rising half of the phase,
        // above it in the falling half, at 0.3, 0.6 and 0.9 of the size away.
        trail_[k]->anchoredPosition = Vec2(0, y + (lift > 0.05f ? (phase_ < 0.5f ? -1.f : 1.f) : 0.f) * s *
                                                      0.3f * static_cast<float>(k + 1));
        // Hides the blobs near the ground, where the direction flips between one bounce and the
        // next; they show from about phase 0.04 to 0.96.
        trail_[k]->gameObject()->SetActive(bouncing_ && lift > 0.15f);
    }
}

}  // namespace Gloopa::Shop
