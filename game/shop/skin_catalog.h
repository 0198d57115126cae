#pragma once
// The skins on sale, read from assets/data/shop.json (the format is in
// docs/scene_format.md). A bad entry is left out with one error line naming
// the file and the entry's JSON pointer; the rest of the shop still works. The
// first skin is the free one every player owns and starts wearing; without a
// usable file the shop holds the classic look alone.
#include <string>
#include <vector>

#include "game/shop/skin.h"
#include "platform/core/json_fwd.h"

namespace Gloopa::Shop {

class SkinCatalog {
  public:
    /// Where the shop reads its skins, under the assets folder.
    static constexpr const char* kPath = "data/shop.json";

    /// Reads a parsed shop file. Every problem found adds one message, naming
    /// `displayName` and the JSON pointer of the place, to `errors`.
    static SkinCatalog FromJson(const platform::Json& doc, const std::string& displayName,
                                std::vector<std::string>& errors);
    /// The shipped shop of the current world's assets, read once per world
    /// (errors are logged on that first read).
    static const SkinCatalog& Shipped();

    const std::vector<Skin>& skins() const { return skins_; }
    /// The skin with this id, or null.
    const Skin* Find(const std::string& id) const;
    /// The free skin a new player wears (the first entry).
    const Skin& Default() const { return skins_.front(); }

  private:
    std::vector<Skin> skins_{Skin{"classic", "Classic", 0, {}, {}, {}, {}}};
};

}  // namespace Gloopa::Shop
