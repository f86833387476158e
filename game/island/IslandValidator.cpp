/*
 * Checks an island scene's data and returns a list of readable problems. Run looks at the
 * manager's own lists and references, then hands each island to Island, which checks its boat
 * stops and passes each wave to Wave. All of them add to one shared error list and carry on after
 * a problem, so a single call reports as much as it can. Nothing in the scene is changed.
 */
#include "game/island/IslandValidator.h"

#include "engine/content/Resources.h"
#include "engine/core/Object.h"
#include "game/enemies/EnemyPoint.h"
#include "game/island/BoatEvent.h"
#include "game/island/BoatManager.h"
#include "game/island/IslandGameManager.h"
#include "game/island/IslandWave.h"

namespace game {
namespace {

// Accepts null so that a message can be built for a reference that is not set.
std::string Named(const engine::Component* c) {
  return c ? "'" + c->gameObject()->name + "'" : std::string("(none)");
}

class Checker {
 public:
  explicit Checker(const IslandGameManager& gm) : gm_(gm) {}

  std::vector<std::string> Run() {
    const int islands = IslandGameManager::kIslands;
    if (static_cast<int>(gm_.islandData.size()) < islands)
      Err("islandData holds " + std::to_string(gm_.islandData.size()) + " islands, not " +
          std::to_string(islands));
    // More than three kinds are accepted, and the loop below checks each one present.
    if (gm_.enemyModelList.size() < 3)
      Err("enemyModelList holds " + std::to_string(gm_.enemyModelList.size()) +
          " enemy kinds, not 3");
    for (size_t k = 0; k < gm_.enemyModelList.size(); ++k) {
      const auto& path = gm_.enemyModelList[k].enemyPrefab.path();
      // The empty path is tested first, and its message leaves out the "at" part since there is no
      // path to show.
      if (path.empty() || engine::Resources::FindFile(path, {".json"}).empty())
        Err("enemy kind " + std::to_string(k) + " has no template" +
            (path.empty() ? std::string() : " at '" + path + "'"));
    }
    if (!gm_.playerBoat) Err("playerBoat is not set");
    if (!gm_.playerIsland) Err("playerIsland is not set");
    if (gm_.ammoBoxPrefab.path().empty()) Err("ammoBoxPrefab is not set");
    if (gm_.healthPackPrefab.path().empty()) Err("healthPackPrefab is not set");
    // The boat is taken from the live BoatManager instance, not from gm_, so this passes only once
    // that instance is set.
    BoatManager* boat = BoatManager::Instance.get();
    if (!boat || !boat->boatPath || !boat->playerBoat)
      Err("the boat (BoatManager with its playerBoat and boatPath) is missing");
    // Both bounds are needed: a short islandData was reported above but must not be read past its
    // end, and entries beyond kIslands are not checked.
    for (int i = 0; i < islands && i < static_cast<int>(gm_.islandData.size()); ++i)
      Island(i, gm_.islandData[static_cast<size_t>(i)]);
    // Moves the list out of the member, so a Checker is good for one Run.
    return std::move(errors_);
  }

 private:
  void Err(std::string e) { errors_.push_back(std::move(e)); }

  void Island(int i, const IslandData& d) {
    std::string where = "island " + std::to_string(i);
    int events = 0, ends = 0;
    for (size_t k = 0; k < d.boatEvents.size(); ++k) {
      BoatEvent* e = d.boatEvents[k].get();
      if (!e) {
        Err(where + " boat event " + std::to_string(k) + " is missing");
        // A missing event is not counted, so three slots with one empty give events = 2 and the
        // wave count below is judged against two stops.
        continue;
      }
      ++events;
      ends += e->isEndPoint;
      // An end point, or a stop with a waitTime of 0, may do without a deployPoint.
      if (!e->isEndPoint && e->waitTime > 0 && !e->deployPoint)
        Err(where + " boat event " + Named(e) + " offers a landing but has no deployPoint");
      if (e->waitTime < 0) Err(where + " boat event " + Named(e) + " has a negative waitTime");
    }
    if (events == 0) Err(where + " has no boat events");
    if (events > 0 && ends == 0)
      Err(where + " has no boat event with isEndPoint (the boat would never leave it)");
    // Each stop starts the next wave; island 0 starts its wave 0 at the scene's start as well.
    int needed = events + (i == 0 ? 1 : 0);
    if (static_cast<int>(d.enemyWaves.size()) < needed)
      Err(where + " has " + std::to_string(d.enemyWaves.size()) + " waves for " +
          std::to_string(events) + " boat events (needs " + std::to_string(needed) + ")");
    // Surplus waves are checked as well, so a spare slot left empty is still an error.
    for (size_t w = 0; w < d.enemyWaves.size(); ++w) Wave(where, w, d.enemyWaves[w].get());
    for (const auto* list : {&d.IslandAmmoPoint, &d.IslandHeathPoint})
      for (size_t k = 0; k < list->size(); ++k)
        if (!(*list)[k])
          Err(where + (list == &d.IslandAmmoPoint ? " ammo" : " health") + " point " +
              std::to_string(k) + " is missing");
  }

  void Wave(const std::string& island, size_t w, const IslandWave* wave) {
    std::string where = island + " wave " + std::to_string(w);
    if (!wave) {
      Err(where + " is missing");
      return;
    }
    where += " " + Named(wave);
    int spawns = 0;
    // Only the references that are set count: five slots with two empty give 3, which is too few.
    for (const auto& p : wave->enemyGenPoint) spawns += p ? 1 : 0;
    if (spawns < 4)
      Err(where + " has " + std::to_string(spawns) + " spawn points (a wave needs at least 4)");
    if (wave->enemyPatrolPoint.empty()) Err(where + " has no patrol points");
    for (size_t k = 0; k < wave->enemyPatrolPoint.size(); ++k) {
      engine::Transform* t = wave->enemyPatrolPoint[k].get();
      if (!t)
        Err(where + " patrol point " + std::to_string(k) + " is missing");
      else if (!t->gameObject()->GetComponent<EnemyPoint>())
        Err(where + " patrol point '" + t->gameObject()->name + "' has no EnemyPoint");
    }
  }

  const IslandGameManager& gm_;
  std::vector<std::string> errors_;
};

}  // namespace

std::vector<std::string> ValidateIsland(const IslandGameManager& gm) { return Checker(gm).Run(); }

}  // namespace game
