#pragma once
// One ball skin of the shop: what it costs and how the ball looks wearing it
// (jelly colours for all three shapes, the colours it takes on a spike, the
// face and the trail).
#include <string>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace Gloopa::Shop {

/// How the eyes are drawn: the white of each eye is scaled to this shape.
enum class EyeStyle { Round, Wide, Tall, Sleepy };
GLOOPA_ENUM(EyeStyle, "round", "wide", "tall", "sleepy")

/// The mouth under the eyes (none: the classic face, eyes only).
enum class MouthStyle { None, Smile, Open, Grin, Tongue };
GLOOPA_ENUM(MouthStyle, "none", "smile", "open", "grin", "tongue")

struct JellyColors {
    platform::Color main{0.29f, 0.89f, 0.48f, 1};
    platform::Color shadow{0.09f, 0.64f, 0.36f, 1};
    platform::Color rim{0.89f, 1.f, 0.94f, 1};
};

struct SkinFace {
    EyeStyle eyes = EyeStyle::Round;
    platform::Color eyeColor{1, 1, 1, 1};
    platform::Color pupilColor{0.106f, 0.063f, 0.188f, 1};
    MouthStyle mouth = MouthStyle::None;
    platform::Color mouthColor{0.23f, 0.05f, 0.16f, 1};
};

struct SkinTrail {
    platform::Color color{0.55f, 1.f, 0.7f, 0.6f};
    float width = 0.5f;
};

struct Skin {
    std::string id;    // stored as the owned and equipped skin; never shown
    std::string name;  // shown in the shop
    int price = 0;     // coins; 0 is free (owned from the start)
    JellyColors colors;
    JellyColors dead{{0.55f, 0.56f, 0.61f, 1}, {0.29f, 0.31f, 0.37f, 1}, {0.82f, 0.83f, 0.86f, 1}};
    SkinFace face;
    SkinTrail trail;
};

}  // namespace Gloopa::Shop
