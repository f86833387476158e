/*
 * Checks a campaign level's data and returns the problems as readable messages; an empty list
 * means that none was found. A level file is first built in a scratch scene, then its root's
 * GameLevelData goes through the same Checker as a level already in memory. The Checker walks from
 * level settings through paths and segments to waves and enemies, and goes on after an error so
 * that one run reports as much as possible. Enemy prefabs are built in scratch scenes of their
 * own.
 */
#include "game/campaign/LevelValidator.h"

#include <map>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/enemies/Copter.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPoint.h"

namespace game {
namespace {

using Type = EnemyBase::ENEMY_TYPE;
using LevelType = GameLevelData::LevelType;

// Reads and builds a template into a scratch scene that is never woken; errors are appended.
struct Scratch {
  engine::Scene scene{"(validation)", -1};
  std::vector<engine::Object*> objects;
  // Success means that this call added no error and a root exists, so the list passed in may
  // already hold entries. A document without a root returns false with no message of its own;
  // callers must supply one.
  bool Build(const std::string& path, std::vector<std::string>& errors) {
    std::string file = engine::Resources::FindFile(path, {".json"});
    std::string text;
    if (file.empty() || !engine::Resources::ReadText(file, text)) {
      errors.push_back(path + ": template not found under " + engine::Resources::Root());
      return false;
    }
    std::string error;
    auto t = engine::Template::Parse(path, text, error);
    if (!t) {
      errors.push_back(error);
      return false;
    }
    size_t before = errors.size();
    objects = engine::BuildDocument(*t, &scene, nullptr, errors);
    return errors.size() == before && Root();
  }
  // With several parentless objects, the first in build order counts as the root.
  engine::Object* Root() const {
    for (engine::Object* o : objects)
      if (!o->transform.parent()) return o;
    return nullptr;
  }
};

// The kinds that run to patrol points.
bool Walks(Type t) { return t != Type::Sniper && t != Type::CarWithGun; }

// Serves a single run over one level, which it holds by reference and which must outlive it.
class Checker {
 public:
  explicit Checker(const GameLevelData& l) : level_(l) {}

  std::vector<std::string> Run() {
    const auto& segments = level_.levelSegmentList;
    // The negated comparison also rejects NaN, which a plain "<= 0" test would let through.
    if (!(level_.levelTime > 0)) Err("levelTime must be above 0");
    if (level_.levelTime > kMaxLevelTime)
      Err("levelTime " + std::to_string(level_.levelTime) + " is more than " +
          std::to_string(static_cast<int>(kMaxLevelTime)) + " s");
    if (level_.playerHP <= 0) Err("playerHP must be above 0");
    if (level_.reward < 0) Err("reward must not be negative");
    // Compared as a number because the data can hold a value that no enumerator has; a further
    // level type needs the upper bound raised.
    int type = static_cast<int>(level_.currentLevelType);
    if (type < 0 || type > 3)
      Err("currentLevelType " + std::to_string(type) + " is not a level type");
    if (segments.empty()) Err("levelSegmentList has no segments");
    LevelType lt = level_.currentLevelType;
    if ((lt == LevelType::PLAYER_CAR || lt == LevelType::PLAYER_BOSS) && segments.size() > 1)
      Err("a " + std::string(lt == LevelType::PLAYER_CAR ? "PLAYER_CAR" : "PLAYER_BOSS") +
          " level holds a single segment, not " + std::to_string(segments.size()));
    if ((lt == LevelType::PLAYER_CAR || lt == LevelType::PLAYER_TRAIN) && !level_.playerCar)
      Err("playerCar is not set (car and train levels fire from the vehicle)");
    if (level_.playerPathList.size() < segments.size())
      Err("playerPathList has " + std::to_string(level_.playerPathList.size()) + " paths for " +
          std::to_string(segments.size()) + " segments (one per segment)");
    // Stops at the shorter list: with 3 segments and 2 paths the count error is reported above and
    // paths 0 and 1 are still checked. Paths beyond the last segment are ignored.
    for (size_t k = 0; k < level_.playerPathList.size() && k < segments.size(); ++k) {
      const auto& path = level_.playerPathList[k].path;
      std::string where = "path " + std::to_string(k);
      if (path.empty()) Err(where + " has no nodes");
      for (size_t n = 0; n < path.size(); ++n)
        if (!path[n]) Err(where + " node " + std::to_string(n) + " is empty");
    }
    for (size_t s = 0; s < segments.size(); ++s) {
      const auto& waves = segments[s].enemyWaves;
      std::string where = "segment " + std::to_string(s);
      if (waves.empty()) Err(where + " has no waves");
      for (size_t w = 0; w < waves.size(); ++w) {
        std::string ww = where + " wave " + std::to_string(w);
        // Wave takes a reference, so an empty entry has to be reported and skipped here.
        if (!waves[w]) {
          Err(ww + " is empty (no EnemyWave)");
          continue;
        }
        Wave(*waves[w], ww + " ('" + waves[w]->gameObject()->name + "')");
      }
    }
    // The chain tests each list and pointer before indexing into it; if one is empty, the checks
    // above have already reported that, and the boss rule stays silent.
    if (lt == LevelType::PLAYER_BOSS && !segments.empty() && !segments[0].enemyWaves.empty() &&
        segments[0].enemyWaves[0] && !segments[0].enemyWaves[0]->enemyModelList.empty() &&
        !EnemyBase::IsBoss(segments[0].enemyWaves[0]->enemyModelList[0].enemyType))
      Err("segment 0 wave 0: a PLAYER_BOSS level starts with its boss (Boss0..Boss2) as enemy 0");
    // The move empties errors_, so a second Run on the same Checker would not return these
    // messages again.
    return std::move(errors_);
  }

 private:
  void Wave(const EnemyWave& w, const std::string& where) {
    const auto& models = w.enemyModelList;
    if (models.empty()) Err(where + " has no enemies (enemyModelList)");
    // Spare spawn points are accepted and not inspected; too few give one count error, and those
    // present are still checked for empty entries.
    if (w.enemyGenPoint.size() < models.size())
      Err(where + " has " + std::to_string(models.size()) + " enemies but " +
          std::to_string(w.enemyGenPoint.size()) + " spawn points (enemyGenPoint)");
    for (size_t i = 0; i < w.enemyGenPoint.size() && i < models.size(); ++i)
      if (!w.enemyGenPoint[i]) Err(where + " spawn point " + std::to_string(i) + " is empty");
    if (w.delayGenerate < 0) Err(where + " delayGenerate must not be negative");
    bool walks = false, fromCop = false;
    for (size_t i = 0; i < models.size(); ++i) {
      const EnemyModel& m = models[i];
      std::string wm = where + " enemy " + std::to_string(i);
      // The range test comes before Walks, which answers true for unknown kinds; otherwise a bad
      // number would also demand patrol points.
      int t = static_cast<int>(m.enemyType);
      if (t < 0 || t >= static_cast<int>(Type::Max))
        Err(wm + " enemyType " + std::to_string(t) + " is not an enemy kind");
      else if (Walks(m.enemyType))
        walks = true;
      if (m.enemyType == Type::SodierFromCop) fromCop = true;
      if (m.maxHP <= 0) Err(wm + " maxHP must be above 0");
      if (m.moveSpeed < 0) Err(wm + " moveSpeed must not be negative");
      Prefab(m.enemyPrefab.path(), wm);
    }
    if (walks && w.enemyPatrolPoint.empty())
      Err(where + " has walking enemies but no patrol points (enemyPatrolPoint)");
    // Patrol points are checked even in a wave where nobody walks.
    for (size_t i = 0; i < w.enemyPatrolPoint.size(); ++i) {
      const auto& p = w.enemyPatrolPoint[i];
      if (!p)
        Err(where + " patrol point " + std::to_string(i) + " is empty");
      else if (!p->gameObject()->GetComponent<EnemyPoint>())
        Err(where + " patrol point " + std::to_string(i) + " ('" + p->gameObject()->name +
            "') has no EnemyPoint");
    }
    if (fromCop && !w.isInCop)
      Err(where +
          " has SodierFromCop enemies but isInCop is off: they would never leave the "
          "helicopter");
    // Either sign of a helicopter arrival requires the Copter, so a wave with the enemy kind but
    // isInCop off can get both errors.
    if ((w.isInCop || fromCop) &&
        !(level_.copters && level_.copters->gameObject()->GetComponent<Copter>()))
      Err(where + " arrives by helicopter but copters has no Copter");
  }

  void Prefab(const std::string& path, const std::string& where) {
    if (path.empty()) return Err(where + " has no enemyPrefab");
    // Each distinct path is built once per run and its result kept, good or bad. Ten enemies
    // sharing a broken prefab cost one build but give ten messages, each naming its own enemy.
    auto it = prefabs_.find(path);
    if (it == prefabs_.end()) {
      std::vector<std::string> errors;
      Scratch s;
      std::string problem;
      // Only the first build error is kept as the problem. The enemy component must sit on the
      // root itself, as children are not searched.
      if (!s.Build(path, errors))
        problem = errors.empty() ? "cannot be built" : errors.front();
      else if (!s.Root()->GetComponent<EnemyBase>())
        problem = "its root has no enemy component";
      it = prefabs_.emplace(path, problem).first;
    }
    if (!it->second.empty()) Err(where + " enemyPrefab '" + path + "': " + it->second);
  }

  void Err(std::string s) { errors_.push_back(std::move(s)); }

  const GameLevelData& level_;
  std::vector<std::string> errors_;
  std::map<std::string, std::string> prefabs_;  // path -> problem ("" when fine)
};

}  // namespace

std::vector<std::string> ValidateLevel(const GameLevelData& level) { return Checker(level).Run(); }

std::vector<std::string> ValidateLevelFile(const std::string& path) {
  std::vector<std::string> errors;
  Scratch s;
  if (!s.Build(path, errors)) {
    if (errors.empty()) errors.push_back(path + ": the template holds no objects");
    return errors;
  }
  auto* level = s.Root()->GetComponent<GameLevelData>();
  if (!level) return {path + ": its root object has no GameLevelData"};
  // The path prefix tells messages apart when the results of several files are put together.
  for (auto& e : ValidateLevel(*level)) errors.push_back(path + ": " + e);
  return errors;
}

}  // namespace game
