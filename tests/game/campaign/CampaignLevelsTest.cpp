// The shipped campaign (assets/levels/Level1..30): the order of its level kinds, what rises with
// the level, the enemy kinds it uses, and for every level, on its own baked navmesh, that the
// player's paths and the enemies' spawns and points are walkable, clear of obstacles, within
// the level camera's aim, and that points behind a cover object are hidden by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshGeometry.h"
#include "game/GameTypes.h"
#include "game/campaign/EnemyWave.h"
#include "game/campaign/GameCamera.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/enemies/Copter.h"
#include "game/enemies/EnemyCover.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::GameLevelData;
using LT = GameLevelData::LevelType;
using Type = game::EnemyBase::ENEMY_TYPE;

// Both the loop over the campaign plan and the parameter range at the end of the file stop at this
// number, so an added level is checked once this is raised.
constexpr int kLevels = 30;
constexpr float kClearance = 0.8f;  // cover points, path nodes and spawns keep off obstacles

class CampaignLevelsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::RegisterGameTypes();
  }
  // Builds level n in the test scene and wakes it; null (with a failure) when it cannot.
  GameLevelData* Build(int n) {
    auto t = engine::LoadTemplate("levels/Level" + std::to_string(n));
    if (!t) {
      ADD_FAILURE() << "levels/Level" << n << " does not load";
      return nullptr;
    }
    engine::Object* root = engine::Instantiate(t.get());
    auto* level = root ? root->GetComponent<GameLevelData>() : nullptr;
    // EXPECT is used because an ASSERT can only return from a void function. A missing component
    // therefore still comes back as null, and callers have to stop on it themselves before reading
    // the level.
    EXPECT_NE(level, nullptr) << "level " << n;
    return level;
  }
};

// Kinds that must have a complete walk from their spawn to the patrol points of their wave. The
// two excluded kinds are held to the camera's aim range at their spawn instead. SodierFromCop
// counts as walking.
bool Walks(Type t) { return t != Type::Sniper && t != Type::CarWithGun; }

// The ground outline (x, z) of an obstacle box: the convex hull of its corners seen from above,
// as the navmesh bake takes it.
std::vector<Vec2> Footprint(const engine::NavMeshGeometry& g) {
  Vec3 c[8];
  int n = g.WorldCorners(c);
  std::vector<Vec2> p;
  // Height is dropped and world z goes into Vec2.y, so every later use of a hull, Distance
  // included, must pass its point as (x, z).
  for (int i = 0; i < n; ++i) p.emplace_back(c[i].x, c[i].z);
  return engine::math::ConvexHull(std::move(p));
}

// Distance on the ground from p to a convex outline (0 inside it).
float Distance(Vec2 p, const std::vector<Vec2>& hull) {
  // Fewer than three corners enclose no area, so such a hull can only give the distance to its
  // points or edge. An empty hull leaves best at 1e9, which passes any clearance check.
  bool inside = hull.size() >= 3;
  float best = 1e9f;
  for (size_t i = 0; i < hull.size(); ++i) {
    Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
    Vec2 ab = b - a;
    // Projects p onto the edge and clamps to its ends. For a = (0, 0), b = (2, 0), p = (3, 1) the
    // ratio is 6 / 4 = 1.5, clamped to 1, so the nearest point is b and the distance about 1.41.
    // The small floor on the divisor keeps a zero-length edge from dividing by zero.
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    best = std::min(best, glm::length(p - (a + ab * t)));
    // The sign of the cross product tells on which side of the edge p lies, and one negative
    // result puts it outside. This needs the hull wound counter-clockwise in (x, z). With the edge
    // (0, 0) to (2, 0), p = (1, 1) gives 2 and stays inside, while (1, -1) gives -2.
    if (ab.x * (p.y - a.y) - ab.y * (p.x - a.x) < 0) inside = false;
  }
  return inside ? 0 : best;
}

struct Obstacle {
  std::string name;
  std::vector<Vec2> hull;
};

// Degrees p lies right of the heading (0 = +Z, 90 = +X), seen from `from`, in (-180, 180].
float Bearing(const Vec3& from, const Vec3& p, float heading) {
  // Passing x before z to atan2 makes +Z zero and +X 90. The loops below bring the difference back
  // into range, which matters because the heading adds up over several turns. A point at -X seen
  // with heading 90 gives -90 - 90 = -180, which becomes 180.
  float a = engine::math::kRad2Deg * std::atan2(p.x - from.x, p.z - from.z) - heading;
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}

TEST_F(CampaignLevelsTest, KindsRewardsTimesAndEnemiesFollowTheCampaignPlan) {
  std::set<Type> kinds;
  int trains = 0;
  float lastTime = 0;
  int lastReward = 0;
  int firstAirLevel = 0, airLevels = 0;
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    GameLevelData* level = Build(n);
    ASSERT_NE(level, nullptr);
    // Multiples of ten are tested first because they are multiples of five too. For the remaining
    // levels the expected kind is the level's own, so the comparison holds trivially and the check
    // below limits them to run or train.
    LT want = n % 10 == 0 ? LT::PLAYER_BOSS : n % 5 == 0 ? LT::PLAYER_CAR : level->currentLevelType;
    EXPECT_EQ(level->currentLevelType, want) << "bosses at 10, 20, 30; the jeep at 5, 15, 25";
    if (n % 5 != 0) {
      EXPECT_TRUE(level->currentLevelType == LT::PLAYER_RUN ||
                  level->currentLevelType == LT::PLAYER_TRAIN);
    }
    if (level->currentLevelType == LT::PLAYER_TRAIN) ++trains;
    if (want == LT::PLAYER_BOSS) {
      auto boss = level->levelSegmentList.at(0).enemyWaves.at(0)->enemyModelList.at(0).enemyType;
      // Relies on the boss kinds having consecutive enum values: level 10 expects Boss0 itself,
      // level 20 the value after it, level 30 the one after that. The boss must be the first enemy
      // of the first wave.
      EXPECT_EQ(static_cast<int>(boss), static_cast<int>(Type::Boss0) + n / 10 - 1);
    }
    EXPECT_EQ(level->levelID, n) << "the backdrop follows the level number";
    // Equal values are allowed, so neighbouring levels may share a time or reward, but neither may
    // drop from one level to the next.
    EXPECT_GE(level->levelTime, lastTime);
    EXPECT_GE(level->reward, lastReward);
    lastTime = level->levelTime;
    lastReward = level->reward;
    bool air = false;
    for (auto& seg : level->levelSegmentList)
      for (auto& w : seg.enemyWaves) {
        // One flag gathers all waves of the level, so a level with several helicopter waves still
        // adds one to airLevels.
        air = air || w->isInCop;
        for (auto& m : w->enemyModelList) kinds.insert(m.enemyType);
      }
    if (air) {
      ++airLevels;
      if (!firstAirLevel) firstAirLevel = n;
    }

    // The first three levels teach the game: one fight, then a corner, then three fights with a
    // segment of three waves that follow each other after a pause.
    const auto& segs = level->levelSegmentList;
    if (n == 1) {
      EXPECT_EQ(segs.size(), 1u);
      EXPECT_EQ(segs[0].enemyWaves.size(), 2u);
    }
    if (n == 2) {
      ASSERT_EQ(segs.size(), 2u);
      bool turn = false;
      // Path k leads to segment k, so index 1 is the run from the first fight to the second, where
      // the corner has to be.
      for (auto& node : level->playerPathList.at(1).path)
        turn = turn || node->gameObject()->CompareTag("TurnLeft") ||
               node->gameObject()->CompareTag("TurnRight");
      EXPECT_TRUE(turn);
    }
    if (n == 3) {
      ASSERT_EQ(segs.size(), 3u);
      // The first wave's delay is left out of the condition, since the pauses in question lie
      // between the waves.
      bool threeWithPauses = false;
      for (auto& s : segs)
        threeWithPauses =
            threeWithPauses || (s.enemyWaves.size() == 3 && s.enemyWaves[1]->delayGenerate > 0 &&
                                s.enemyWaves[2]->delayGenerate > 0);
      EXPECT_TRUE(threeWithPauses);
    }
    // The level is removed and a frame run before the next Build, so that the levels do not pile
    // up in one scene. The pointer must not be used from here on, which is why the time and reward
    // were copied out above.
    engine::Object::Destroy(level->gameObject());
    RunFrames(1);
  }
  EXPECT_GE(trains, 3);
  // As times cannot drop along the way, this is the last level's time and also the longest.
  EXPECT_GT(lastTime, 90) << "level times rise";
  for (Type t : {Type::Soldier, Type::Sniper, Type::Fire, Type::Rocket, Type::SodierFromCop,
                 Type::CarWithGun, Type::Boss0, Type::Boss1, Type::Boss2})
    EXPECT_TRUE(kinds.count(t)) << "no level uses enemy kind " << static_cast<int>(t);
  EXPECT_EQ(firstAirLevel, 4) << "helicopters come from level 4 on";
  EXPECT_GE(airLevels, 10);
}

// Taking the level number as a parameter makes each level a test of its own, so a fatal failure in
// one does not stop the others.
class CampaignLevelLayoutTest : public CampaignLevelsTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(CampaignLevelLayoutTest, PathsAndEnemiesStandOnClearWalkableGroundInView) {
  const int n = GetParam();
  GameLevelData* level = Build(n);
  ASSERT_NE(level, nullptr);
  RunFrames(1);  // colliders and the navmesh take the level's props
  ASSERT_TRUE(engine::NavMesh::IsBaked());

  std::vector<Obstacle> obstacles;
  for (auto* g : engine::Object::FindObjectsOfType<engine::NavMeshGeometry>())
    if (g->kind == engine::NavMeshGeometry::Kind::Obstacle)
      obstacles.push_back({g->gameObject()->name, Footprint(*g)});
  auto clearOf = [&](const Vec3& p, const std::string& what) {
    for (auto& o : obstacles) {
      // A point inside the outline has distance 0 and fails like one that is too close.
      float d = Distance(Vec2(p.x, p.z), o.hull);
      EXPECT_GT(d, kClearance) << what << " at (" << p.x << ", " << p.z << ") is " << d
                               << " m from " << o.name;
    }
  };
  auto onMesh = [&](const Vec3& p, const std::string& what) {
    Vec3 q;
    // The search reaches 0.5 m, so a point slightly outside the mesh still finds a neighbour. The
    // next check then rejects it if it had to move 5 cm or more: a point 0.2 m past the edge
    // passes here and fails there. A failed ASSERT leaves only this lambda, and the test goes on
    // with the next point.
    ASSERT_TRUE(engine::NavMesh::SamplePosition(p, 0.5f, q)) << what << " is off the navmesh";
    EXPECT_LT(glm::length(Vec2(q.x - p.x, q.z - p.z)), 0.05f) << what << " lies at the mesh's edge";
    EXPECT_NEAR(p.y, 0, 0.05f) << what << " is not on the ground";
  };
  auto reachable = [&](const Vec3& a, const Vec3& b, const std::string& what) {
    engine::NavMeshPath path;
    // The status is tested along with the return value, so a path that ends short of the target
    // does not count as a walk.
    EXPECT_TRUE(engine::NavMesh::CalculatePath(a, b, path) &&
                path.status == engine::NavMeshPath::Status::PathComplete)
        << what << ": no walk from (" << a.x << ", " << a.z << ") to (" << b.x << ", " << b.z
        << ")";
  };

  game::GameCamera limits;  // the level camera's aim limits, as it starts
  const LT type = level->currentLevelType;
  const bool onFoot = type == LT::PLAYER_RUN || type == LT::PLAYER_BOSS;
  float lo = onFoot ? limits.minHorizontalAngle : limits.minHorizontalAngleJeep;
  float hi = onFoot ? limits.maxHorizontalAngle : limits.maxHorizontalAngleJeep;
  // Train levels use a fixed range of 50 degrees to either side in place of the camera's jeep
  // limits chosen above.
  if (type == LT::PLAYER_TRAIN) lo = -50, hi = 50;

  // The heading and position carry over from segment to segment, so the segments must be walked in
  // order. A turn made in an early run shifts the aim range of the later fights.
  float heading = 0;
  Vec3 at(0, 0, 0);  // the character starts at the scene's origin
  for (size_t k = 0; k < level->levelSegmentList.size(); ++k) {
    const std::string seg = "segment " + std::to_string(k);
    const auto& path = level->playerPathList.at(k).path;
    if (onFoot) {
      if (k > 0) {
        EXPECT_GE(path.size(), 2u) << seg << ": a one-node run never starts the segment";
      }
      for (size_t i = 0; i < path.size(); ++i) {
        std::string what = "path " + std::to_string(k) + " node " + std::to_string(i);
        Vec3 p = path[i]->position();
        onMesh(p, what);
        clearOf(p, what);
        // Each leg starts where the previous one ended, across segment borders as well; the first
        // starts at the origin.
        reachable(at, p, what);
        at = p;
        // A turn tag on the last node is ignored because no leg follows it, so the fight is judged
        // by the heading of arrival. With TurnRight on the middle one of three nodes the heading
        // goes from 0 to 90, and an enemy straight along +X then has bearing 0.
        if (i + 1 < path.size()) {
          if (path[i]->gameObject()->CompareTag("TurnLeft")) heading -= 90;
          if (path[i]->gameObject()->CompareTag("TurnRight")) heading += 90;
        }
      }
    } else {
      // Off foot, the segment's first node serves as the firing position. The nodes get no walking
      // checks and the heading stays 0.
      at = path.at(0)->position();
    }
    const Vec3 cover = at;
    for (size_t w = 0; w < level->levelSegmentList[k].enemyWaves.size(); ++w) {
      const game::EnemyWave& wave = *level->levelSegmentList[k].enemyWaves[w];
      const std::string where = seg + " wave " + std::to_string(w);
      for (size_t i = 0; i < wave.enemyPatrolPoint.size(); ++i) {
        std::string what = where + " point " + std::to_string(i);
        Vec3 p = wave.enemyPatrolPoint[i]->position();
        float b = Bearing(cover, p, heading);
        EXPECT_TRUE(b >= lo && b <= hi) << what << " lies " << b << " degrees off the aim";
        bool carSpot = false;
        // Models and spawn points are parallel lists, so the loop ends with the shorter. A patrol
        // point within 1 cm of an armed car's spawn counts as that car's spot.
        for (size_t e = 0; e < wave.enemyModelList.size() && e < wave.enemyGenPoint.size(); ++e)
          carSpot = carSpot || (wave.enemyModelList[e].enemyType == Type::CarWithGun &&
                                glm::length(wave.enemyGenPoint[e]->position() - p) < 0.01f);
        if (carSpot) continue;  // the armed car's own spot: nobody runs there
        onMesh(p, what);
        clearOf(p, what);
        // Each walking enemy is tried against each point of its wave, not just the one with its
        // own index.
        for (size_t e = 0; e < wave.enemyModelList.size(); ++e)
          if (Walks(wave.enemyModelList[e].enemyType))
            reachable(wave.enemyGenPoint[e]->position(), p,
                      where + " enemy " + std::to_string(e) + " to point " + std::to_string(i));
      }
      for (size_t e = 0; e < wave.enemyModelList.size(); ++e) {
        Type t = wave.enemyModelList[e].enemyType;
        Vec3 p = wave.enemyGenPoint.at(e)->position();
        std::string what = where + " enemy " + std::to_string(e) + " spawn";
        if (t == Type::Sniper || t == Type::CarWithGun) {
          float b = Bearing(cover, p, heading);
          EXPECT_TRUE(b >= lo && b <= hi) << what << " lies " << b << " degrees off the aim";
        } else if (t == Type::SodierFromCop) {
          ASSERT_TRUE(level->copters);
          auto* copter = level->copters->gameObject()->GetComponent<game::Copter>();
          ASSERT_TRUE(copter && copter->copStopPos);
          // This kind is judged by the ground below the helicopter's stop position, not by its own
          // spawn point. The height is set to 0 because onMesh expects points on the ground.
          Vec3 drop = copter->copStopPos->position();
          drop.y = 0;
          onMesh(drop, "the rope's foot");
          clearOf(drop, "the rope's foot");
        } else {
          onMesh(p, what);
          clearOf(p, what);
        }
      }
    }
  }
}

TEST_P(CampaignLevelLayoutTest, PointsBehindCoverAreHiddenFromTheCoverPoint) {
  const int n = GetParam();
  GameLevelData* level = Build(n);
  ASSERT_NE(level, nullptr);
  RunFrames(1);
  std::vector<engine::Object*> covers;
  for (auto* g : engine::Object::FindObjectsOfType<engine::NavMeshGeometry>()) {
    const std::string& name = g->gameObject()->name;
    // Cover objects are recognised by the start of their name (rfind at position 0 is a prefix
    // test), so a cover prop with a different name is not counted here.
    if (name.rfind("Crate", 0) == 0 || name.rfind("Sandbags", 0) == 0 ||
        name.rfind("Block", 0) == 0)
      covers.push_back(g->gameObject());
  }
  // Takes the place of an enemy, since the two cover helpers called below need just a transform.
  engine::Object* probe = engine::Object::Create("Probe");
  int hidden = 0;
  for (size_t k = 0; k < level->levelSegmentList.size(); ++k) {
    const auto& path = level->playerPathList.at(k).path;
    Vec3 cover = path.back()->position();
    for (auto& wave : level->levelSegmentList[k].enemyWaves)
      for (auto& point : wave->enemyPatrolPoint) {
        Vec3 p = point->position();
        // A cover object just in front of the point, on the player's side of it.
        bool behind = false;
        for (auto* c : covers) {
          Vec3 d = c->transform.position() - p;
          d.y = 0;
          Vec3 toPlayer = cover - p;
          toPlayer.y = 0;
          // The object must be within 1.6 m on the ground and on the player's half. With the
          // player at z = 0 and the point at z = 10, a crate at z = 9 gives a dot product of 10
          // and counts; one at z = 11 gives -10 and does not.
          behind = behind || (glm::length(d) < 1.6f && glm::dot(d, toPlayer) > 0);
        }
        if (!behind) continue;
        // Where an agent heading there settles: the mesh point nearest to it.
        Vec3 stand;
        ASSERT_TRUE(engine::NavMesh::SamplePosition(p, 1, stand));
        probe->transform.SetPosition(stand);
        // The cover check receives nothing but the transform, so position and facing both have to
        // be set before it.
        game::FaceToTarget(probe->transform, cover);
        EXPECT_TRUE(game::CheckCoverObject(probe->transform))
            << "segment " << k << ": the point at (" << p.x << ", " << p.z
            << ") has a cover object in front but the enemy's cover ray misses it";
        ++hidden;
      }
  }
  engine::Object::Destroy(probe);
  // Without this count the test would pass on a level where no point has cover in front. Boss
  // levels are exempt.
  if (level->currentLevelType != LT::PLAYER_BOSS) {
    EXPECT_GT(hidden, 0) << "no point behind cover";
  }
}

// Range leaves out its end value, hence the + 1 to include the last level.
INSTANTIATE_TEST_SUITE_P(Shipped, CampaignLevelLayoutTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                           // Test names must be unique and made of letters, digits or underscores;
                           // level 7 ends in "Level7".
                           return "Level" + std::to_string(i.param);
                         });

}  // namespace
