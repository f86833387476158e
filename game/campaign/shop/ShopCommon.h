#pragma once
// What the two shop tabs share: the coin balance, paying through the HUD's coin counter, and
// showing or hiding objects.
#include <string>

#include "engine/core/Object.h"

namespace game::shop {

int Coins();
// Takes price coins through the HUD (its counter counts down) and saves the record at once:
// the owned flag is in the settings store already, so the coins must not wait for a later save.
void Pay(int price);
void Show(const engine::Ref<engine::Object>& o, bool shown);
void Analytics(const std::string& event, int listPosition);

}  // namespace game::shop
