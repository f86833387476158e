// The "island" section of the run report: where the tour stands and the run's numbers.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/Report.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/EnemyBase.h"
#include "game/island/BoatManager.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandWave.h"
#include "game/island/hud/IslandUIManager.h"

namespace game {
namespace {

using nlohmann::ordered_json;

// The first object of that name under t, a shown one before a hidden one (the pause screen's
// nested settings have parts of the same names).
engine::Object* FindUnder(engine::Transform& t, const std::string& name, bool shownOnly) {
  // Depth first: a child is tested before its own descendants, and its whole branch before the
  // next sibling. The root t itself is not tested.
  for (engine::Transform* c : t.children()) {
    engine::Object* o = c->gameObject();
    if (o->name == name && (!shownOnly || o->activeInHierarchy())) return o;
    if (engine::Object* below = FindUnder(*c, name, shownOnly)) return below;
  }
  return nullptr;
}

// Where the screen's parts are (pixels, origin bottom-left) and which show.
ordered_json Screen(IslandUIManager& ui) {
  ordered_json s;
  // An object that is not set reads as not shown, so a missing panel gives false instead of
  // failing.
  auto shown = [](const engine::Object* o) { return o && o->activeInHierarchy(); };
  // Pairs that each start with a string become a JSON object, so every entry here must keep its
  // key first.
  s["panels"] = {
      {"inBoat", shown(ui.inBoatUI.get())},
      {"inIsland", shown(ui.inIslandUI.get())},
      {"pause", shown(ui.pausePanel.get())},
      {"lose", shown(ui.loosePanel.get())},
      {"revive", shown(ui.revivePanel.get())},
      {"retry", shown(ui.retryButton.get())},
      {"deploy", shown(ui.deployButton.get())},
      {"speed", shown(ui.speedButton.get())},
      {"countdown", ui.timeToMoveBoatText && shown(ui.timeToMoveBoatText->gameObject())}};
  ordered_json elements = ordered_json::object();
  for (const char* name :
       {"AmmoPanel", "KillPanel", "BoatHealth", "IslandHealth", "FireButton", "DeployButton",
        "SpeedButton", "Joystick", "Hint", "MiniMapFrame", "PauseButton", "Header", "ReviveButton",
        "ResumeButton", "TimeToMoveBoat"}) {
    engine::Object* o = FindUnder(ui.transform(), name, true);
    // The second pass accepts hidden objects, so it matters only when no shown one has the name.
    if (!o) o = FindUnder(ui.transform(), name, false);
    ordered_json e;
    e["shown"] = shown(o);
    // A missing element and a hidden one both give only "shown": false; "rect" is added just for a
    // shown element that has a RectTransform.
    if (auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr; rt && shown(o)) {
      engine::ui::Rect r = rt->screenRect();
      // Four plain numbers become a JSON array, in the order x, y, width, height.
      e["rect"] = {r.x, r.y, r.width, r.height};
    }
    elements[name] = e;
  }
  s["elements"] = elements;
  return s;
}

}  // namespace

void IslandGameManager::InstallReport() {
  // Each contributor added stays a separate callback, so the flag keeps repeated calls from adding
  // the section again.
  static bool installed = false;
  if (installed) return;
  installed = true;
  engine::Report::AddContributor([](nlohmann::ordered_json& report) {
    // The manager is looked up when the report is made, not captured at installation, so the
    // callback follows whichever instance is current. With none, the report gets no "island"
    // section.
    IslandGameManager* gm = Instance.get();
    if (!gm) return;
    nlohmann::ordered_json s;
    s["tour"] = gm->tour();
    s["island"] = gm->currentIslandIndex;
    s["wave"] = gm->currentWave;
    s["islandsPassed"] = gm->islandsPassed();
    s["kills"] = gm->totalEnemyKill;
    s["ammo"] = gm->ammoCount;
    s["health"] = std::max(0.0f, gm->playerHp);  // the last hits may take it below 0
    s["deaths"] = gm->deaths();
    s["revive_used"] = gm->isReviving;
    s["seconds"] = gm->seconds();
    s["enemyHpUp"] = gm->enemyHpUp;
    s["getAmmoCount"] = gm->getAmmoCount;
    s["gameOver"] = gm->isGameOver();
    s["refused"] = gm->refused();
    s["playerState"] = gm->currentPlayerState == IslandPlayerState::playerInBoat ? "playerInBoat"
                                                                                 : "playerInIsland";
    // Sums over every wave of every island, not just the current one; empty wave slots are
    // skipped, and enemies in their Die state are left out by Living.
    int living = 0;
    for (auto& island : gm->islandData)
      for (auto& w : island.enemyWaves)
        if (w) living += w->Living();
    s["livingEnemies"] = living;
    // "boat" and "screen" are left out when their manager does not exist, so a reader must not
    // count on either key.
    if (BoatManager* boat = BoatManager::Instance.get()) {
      s["boat"] = {{"distance", boat->distance},
                   {"speed", boat->speed},
                   {"maxSpeed", boat->maxSpeed},
                   {"isEndPoint", boat->isEndPoint}};
    }
    if (IslandUIManager* ui = IslandUIManager::Instance.get()) s["screen"] = Screen(*ui);
    report["island"] = s;
  });
}

}  // namespace game
