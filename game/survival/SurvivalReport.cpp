/*
 * Adds one contributor to the engine's report, which reads the survival objects when it is called
 * and not when it is installed. The values are therefore those of that moment, and without a
 * GameManagerSurvival the section is left out entirely.
 */
#include "game/survival/SurvivalReport.h"

#include <nlohmann/json.hpp>

#include "engine/content/Report.h"
#include "engine/core/Object.h"
#include "game/survival/DayAndNightCycle.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/PlayerManager.h"
#include "game/survival/zombieManager.h"

namespace game {

void InstallSurvivalReport() {
  static bool installed = false;
  // A second registration would make the contributor run twice for one report.
  if (installed) return;
  installed = true;
  engine::Report::AddContributor([](nlohmann::ordered_json& report) {
    GameManagerSurvival* gm = GameManagerSurvival::Instance.get();
    if (!gm) return;
    nlohmann::ordered_json s;
    s["totalKill"] = gm->totalKill;
    s["currentTime"] = gm->currentTime;
    s["currentHit"] = gm->currentHit;
    s["totalHit"] = gm->totalHit;
    s["hostages"] = gm->hostagePoint.size();
    s["hostageIndex"] = gm->hostageIndex;
    s["totalZombieSpawn"] = gm->totalZombieSpawn;
    int living = 0;
    // Counted from the zombies present in the scene, so it is independent of the spawn total
    // above.
    for (zombieManager* z : engine::Object::FindObjectsOfType<zombieManager>())
      if (!z->isDead) ++living;
    s["livingZombies"] = living;
    s["difficultyHostage"] = gm->difficultyHostage;
    s["difficultyZombie"] = gm->difficultyZombie;
    s["difficultySpeed"] = gm->difficultySpeed;
    s["difficultyHelecopter"] = gm->difficultyHelecopter;
    s["isTimeCount"] = gm->isTimeCount;
    s["isReviving"] = gm->isReviving;
    s["over"] = gm->IsOver();
    if (gm->dayAndNight) s["timeOfDay"] = gm->dayAndNight->timeOfDay;
    // Without a sniper the "sniper" key is absent, so a reader of the report must not count on it.
    if (PlayerManager* p = PlayerManager::PlayerManagerInstance.get()) {
      engine::Vec3 e = p->transform().eulerAngles();
      s["sniper"] = {{"yaw", e.y},
                     {"pitch", e.x},
                     {"totalBullet", p->totalBullet},
                     {"reload", p->reload},
                     {"scoped", p->scoped()}};
    }
    report["SurvivalMode"] = s;
  });
}

}  // namespace game
