/*
 * Gives both shop tabs one route to the saved coins, so a purchase is charged and saved whether or
 * not the HUD exists.
 */
#include "game/campaign/shop/ShopCommon.h"

#include "game/campaign/hud/UIManager.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/StartPlugin.h"

namespace game::shop {

int Coins() { return SaveLoadSystem::Instance()->Data->GetCoin(); }

void Pay(int price) {
  // Exactly one branch runs: UpdateCoin changes the saved coins itself, so using both would charge
  // twice.
  if (UIManager* ui = UIManager::Instance.get())
    ui->UpdateCoin(-price);
  else
    SaveLoadSystem::Instance()->Data->AddCoin(-price);
  SaveLoadSystem::Instance()->SaveData();
}

void Show(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void Analytics(const std::string& event, int listPosition) {
  StartPlugin::Send(event, std::to_string(listPosition), 1);
}

}  // namespace game::shop
