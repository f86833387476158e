#pragma once
// The shop's built-in two-language texts and its number formats.
#include <string>

namespace game::shop {

// "EQUIP" / "EQUIPED" on the equip button, in the current language.
std::string EquipText();
std::string EquipedText();
// The watch-an-ad button: "GET 50 COIN", or the Farsi with the number at its right end.
std::string VideoCoinText(int coins);
// A float in its shortest form: 20, 0.8, 16.
std::string Shortest(float v);

}  // namespace game::shop
