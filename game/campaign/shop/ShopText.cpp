/*
 * Builds the shop's button labels in the current language and formats floats for display. The
 * equip labels are fixed pairs, while the coin label is assembled around its number.
 */
#include "game/campaign/shop/ShopText.h"

#include <charconv>

#include "game/localization/GameMultiLang.h"

namespace game::shop {

namespace {
// Stored shaped, in visual order.
constexpr const char* kEquipFa = "ﺏﺎﺨﺘﻧﺍ";
constexpr const char* kEquipedFa = "ﻩﺪﺷ ﺏﺎﺨﺘﻧﺍ";
constexpr const char* kCoinFa = "ﺮﯿﮕﺑ ﻪﮑﺳ";
}  // namespace

std::string EquipText() { return GameMultiLang::Pick("EQUIP", kEquipFa); }
std::string EquipedText() { return GameMultiLang::Pick("EQUIPED", kEquipedFa); }

std::string VideoCoinText(int coins) {
  if (GameMultiLang::IsEnglish()) return "GET " + std::to_string(coins) + " COIN";
  return std::string(kCoinFa) + std::to_string(coins);
}

std::string Shortest(float v) {
  char buf[32];
  // Without a precision, to_chars writes the fewest digits that read back as the same float: 0.8f
  // gives "0.8", where std::to_string gives "0.800000". It adds no terminator, hence the string
  // built from the range.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace game::shop
