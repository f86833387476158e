// Zombies on the shipped scene: walking at the difficulty's speed, running once hit, dying from
// the second hit (once), biting the hostage they touch, and always replaced.
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/survival/HostageManager.h"
#include "tests/game/survival/SurvivalFixture.h"

namespace survival_test {
namespace {

// What the agent moves at now; z->speed is the zombie's own base, to which running and difficulty
// are applied.
float AgentSpeed(game::zombieManager* z) { return z->zombieNavAgent->speed; }

TEST_F(SurvivalTest, AZombieDiesFromExactlyTwoHitsAndTheFirstOnlyMakesItRun) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  // A new zombie stands for a while before it walks, and the speed checks below need it walking.
  RunSeconds(3);
  game::zombieManager* z = LivingZombies().at(0);
  ASSERT_TRUE(z->walking());
  EXPECT_TRUE(z->zombieAnimator->IsName("walk"));
  EXPECT_FLOAT_EQ(AgentSpeed(z), z->speed);
  z->GetDamage();
  EXPECT_EQ(z->health, 1);
  EXPECT_FALSE(z->isDead);
  EXPECT_TRUE(z->zombieAnimator->IsName("run"));
  EXPECT_GE(AgentSpeed(z), z->speed * game::zombieManager::kRunMin);
  EXPECT_LE(AgentSpeed(z), z->speed * game::zombieManager::kRunMax);
  z->GetDamage();
  EXPECT_EQ(z->health, 0);
}

TEST_F(SurvivalTest, ASecondDeathCallChangesNothing) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  game::zombieManager* z = LivingZombies().at(0);
  z->ZombieDeath();
  RunFrames(1);
  // Counted after the first death, when the replacement is already in. A second call that took
  // effect would show as a second kill or a changed count.
  size_t living = LivingZombies().size();
  z->ZombieDeath();
  RunFrames(1);
  EXPECT_EQ(gm().totalKill, 1);
  EXPECT_EQ(LivingZombies().size(), living);
  EXPECT_EQ(living, 2u);
  EXPECT_FALSE(z->GetComponent<engine::Collider>()->enabled());
  for (auto& arm : z->armCollider) EXPECT_FALSE(arm->enabled());
  // Gone two seconds later.
  engine::Ref<engine::Object> body = z->gameObject();
  // The Ref turns false once the object is destroyed. z is a plain pointer and must not be used
  // after this wait.
  RunSeconds(2.1f);
  EXPECT_FALSE(body);
}

TEST_F(SurvivalTest, ThePopulationNeverFallsAndNewWalkersAreFasterWithTheDifficulty) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  RunSeconds(3);
  game::zombieManager* early = LivingZombies().at(0);
  float earlySpeed = AgentSpeed(early);
  // Raised only now, when the early zombie already walks: it must keep its speed, while those
  // spawned later get the 0.5 on top of their own.
  gm().difficultySpeed = 0.5f;
  for (int k = 0; k < 6; ++k) {
    auto living = LivingZombies();
    size_t before = living.size();
    // Takes the last zombie unless that is the early one, then the first, so the early one
    // survives all six rounds. This needs at least two living.
    game::zombieManager* victim = living.back() == early ? living.front() : living.back();
    victim->ZombieDeath();
    RunFrames(1);
    EXPECT_EQ(LivingZombies().size(), before);
  }
  // Long enough for the youngest replacement to finish its wait and set off.
  RunSeconds(game::zombieManager::kWait + 0.2f);
  EXPECT_FLOAT_EQ(AgentSpeed(early), earlySpeed);
  for (auto* z : LivingZombies())
    if (z != early) {
      ASSERT_TRUE(z->walking());
      EXPECT_FLOAT_EQ(AgentSpeed(z), z->speed + 0.5f) << z->gameObject()->name;
    }
}

TEST_F(SurvivalTest, AZombieTouchingAnyHostageStopsAndBitesAndItsDeathHidesTheWarnings) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  gm().totalKill = 10;
  // Ten kills bring in the second hostage. The camera goes to show it, so the test waits for the
  // view to come back.
  gm().SetDifficulty();
  ASSERT_TRUE(RunUntil([this] { return !gm().InCameraView(); }, 10));
  ASSERT_EQ(gm().hostagePoint.size(), 2u);
  game::zombieManager* z = LivingZombies().at(0);
  RunSeconds(2.7f);
  ASSERT_TRUE(z->walking());
  // Whichever hostage it set out for, it stops at the other one it meets.
  int other = 1 - z->randomSelectionHostage;
  engine::Transform* h = gm().hostagePoint[static_cast<size_t>(other)].get();
  z->transform().SetPosition(h->position() + engine::Vec3(0, 0, 0.6f));
  ASSERT_TRUE(RunUntil([z] { return z->isArrived; }, 1));
  EXPECT_FALSE(z->zombieNavAgent->enabled());
  EXPECT_TRUE(z->zombieAnimator->IsName("attack"));
  // The attack animation bites once a second.
  float before = gm().currentHit;
  RunSeconds(3);
  EXPECT_NEAR(gm().currentHit - before, 3 * game::GameManagerSurvival::kBite, 0.11f);
  // Read again after the contact, because the warning icon goes by the zombie's current hostage,
  // which need not be the one it first chose.
  int warned = z->randomSelectionHostage;
  EXPECT_TRUE(Shown(ui().warningIcon[static_cast<size_t>(warned)]));
  EXPECT_TRUE(Shown(ui().warningBack));
  // A hit while biting does not stop the bite.
  z->GetDamage();
  EXPECT_TRUE(z->zombieAnimator->IsName("attack"));
  z->ZombieDeath();
  EXPECT_FALSE(Shown(ui().warningIcon[static_cast<size_t>(warned)]));
  EXPECT_FALSE(Shown(ui().warningBack));
  // Two seconds would hold about two more bites if the dead zombie still attacked, so the damage
  // must stay exactly the same.
  float after = gm().currentHit;
  RunSeconds(2);
  EXPECT_FLOAT_EQ(gm().currentHit, after);
}

TEST_F(SurvivalTest, OnlyZombiesAreStoppedByAHostage) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  engine::Object* stray = engine::Object::Create("Stray");
  stray->tag = "Player";
  stray->AddComponent<engine::SphereCollider>();
  // Puts a collider that is no zombie right at the hostage; this contact must not mark any zombie
  // as arrived.
  stray->transform.SetPosition(gm().hostagePoint[0]->position() + engine::Vec3(0, 0.8f, 0));
  RunSeconds(0.5f);
  for (auto* z : LivingZombies()) EXPECT_FALSE(z->isArrived);
}

TEST_F(SurvivalTest, ZombiesWearOneOfTheirClothesAndHeadsAndGroanNowAndThen) {
  SeenGuide();
  LoadScene();
  StartNewGame();
  // Each death brings a replacement, so the outfits checked below come from freshly spawned
  // zombies too.
  for (int k = 0; k < 8; ++k) {
    LivingZombies().at(0)->ZombieDeath();
    RunFrames(1);
  }
  for (auto* z : LivingZombies()) {
    int cloths = 0, heads = 0;
    // Each active piece adds one to the sum, so expecting exactly 1 catches both a bare zombie and
    // one wearing two.
    for (auto& c : z->cloths) cloths += c->activeSelf();
    for (auto& h : z->heads) heads += h->activeSelf();
    EXPECT_EQ(cloths, 1);
    EXPECT_EQ(heads, 1);
    EXPECT_TRUE(z->zombieAudio->isPlaying());
  }
}

}  // namespace
}  // namespace survival_test
