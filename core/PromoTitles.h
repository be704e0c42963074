#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

// The maker's titles, this game's own among them: package id, two-letter code (its title is the
// localisation key "brel_name_" + code) and its slot among the gallery's prepared items.
struct PromoTitle {
  std::string_view id;
  std::string_view code;
  std::string_view picture;  // the prepared item's picture, Images/Gallery/<picture>
};

inline constexpr std::array<PromoTitle, 30> kPromoTitles{{
    {"com.hiddenroute.game", "hr", "route"},
    {"com.hiddenroute.mansion", "me", "mansion"},
    {"com.hiddenroute.lighthouse", "lk", "lighthouse"},
    {"com.hiddenroute.orient", "ot", "orient"},
    {"com.hiddenroute.clocktower", "cs", "clocktower"},
    {"com.hiddenroute.orchard", "mo", "orchard"},
    {"com.hiddenroute.bazaar", "cb", "bazaar"},
    {"com.hiddenroute.glacier", "gs", "glacier"},
    {"com.hiddenroute.carnival", "mc", "carnival"},
    {"com.hiddenroute.observatory", "qo", "observatory"},
    {"com.hiddenroute.shipwreck", "sc", "shipwreck"},
    {"com.hiddenroute.greenhouse", "gr", "greenhouse"},
    {"com.hiddenroute.museum", "fm", "museum"},
    {"com.hiddenroute.monastery", "mm", "monastery"},
    {"com.hiddenroute.bakery", "cn", "bakery"},
    {"com.hiddenroute.railyard", "or", "railyard"},
    {"com.hiddenroute.labyrinth", "pl", "labyrinth"},
    {"com.hiddenroute.vineyard", "av", "vineyard"},
    {"com.hiddenroute.canal", "lc", "canal"},
    {"com.hiddenroute.caravan", "dc", "caravan"},
    {"com.hiddenroute.castle", "ic", "castle"},
    {"com.hiddenroute.workshop", "tw", "workshop"},
    {"com.hiddenroute.fogharbour", "hf", "fogharbour"},
    {"com.hiddenroute.grandattic", "ga", "grandattic"},
    {"com.hiddenroute.temple", "jt", "temple"},
    {"com.hiddenroute.opera", "vo", "opera"},
    {"com.hiddenroute.windmill", "wv", "windmill"},
    {"com.hiddenroute.snowglobe", "st", "snowglobe"},
    {"com.hiddenroute.tincircus", "tc", "tincircus"},
    {"com.hiddenroute.kites", "ik", "kites"},
}};

// The row's index (its slot) for an id of the table.
inline std::optional<size_t> PromoTitleSlot(std::string_view id) {
  for (size_t i = 0; i < kPromoTitles.size(); ++i)
    if (kPromoTitles[i].id == id) return i;
  return std::nullopt;
}

}  // namespace hr
