/*
 * Builds the "enemies" array of the run report from the level's enemyControlList, one JSON object
 * per non-null entry. InstallEnemyReport registers a callback that calls WriteEnemyReport while a
 * GameManager exists. Called directly without a manager or level, WriteEnemyReport still writes
 * the key, with an empty array.
 */
#include "game/campaign/enemies/EnemyReport.h"

#include <nlohmann/json.hpp>

#include "engine/content/Report.h"
#include "engine/core/Object.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"
#include "game/campaign/enemies/EnemyController.h"
#include "game/enemies/EnemyHealth.h"

namespace game {

void WriteEnemyReport(nlohmann::ordered_json& report) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  GameManager* gm = GameManager::Instance.get();
  GameLevelData* level = gm ? gm->levelData.get() : nullptr;
  if (level) {
    for (const auto& ref : level->enemyControlList) {
      EnemyBase* e = ref.get();
      if (!e) continue;
      nlohmann::ordered_json j;
      j["name"] = e->gameObject()->name;
      j["type"] = EnemyBase::TypeName(e->currentType);
      j["state"] = EnemyBase::StateName(e->currentState);
      // Without a health component "health" is an explicit null and "totalHealth" is left out, so
      // readers must not expect both keys.
      if (EnemyHealth* h = e->enemyHealth.get()) {
        j["health"] = h->health;
        j["totalHealth"] = h->totalHealth;
      } else {
        j["health"] = nullptr;
      }
      // The cast gives null for an enemy that is not an EnemyController; its patrolPoint is then
      // null, as for a controller without a target.
      auto* c = engine::ComponentCast<EnemyController>(e);
      engine::Transform* point = c ? c->nextPatrolTarget.get() : nullptr;
      if (point) {
        engine::Vec3 p = point->position();
        j["patrolPoint"] = {{"name", point->gameObject()->name}, {"position", {p.x, p.y, p.z}}};
      } else {
        j["patrolPoint"] = nullptr;
      }
      engine::Vec3 pos = e->transform().position();
      j["position"] = {pos.x, pos.y, pos.z};
      j["visible"] = e->gameObject()->activeInHierarchy();
      list.push_back(std::move(j));
    }
  }
  report["enemies"] = std::move(list);
}

void InstallEnemyReport() {
  // Set on the first call, so repeated installs do not register a second contributor.
  static bool installed = false;
  if (installed) return;
  installed = true;
  engine::Report::AddContributor([](nlohmann::ordered_json& report) {
    if (GameManager::Instance) WriteEnemyReport(report);
  });
}

}  // namespace game
