// Enemy hit points: the red flash, the bars over the head, death by hits and by blasts.
#include <gtest/gtest.h>

#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/render/PosedFigure.h"
#include "game/campaign/GameCamera.h"
#include "game/enemies/BaseHealth.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyReloadBar.h"
#include "tests/support/EnemyFixture.h"

using engine::Color;
using engine::Vec3;
using game::EnemyController;
using game::EnemyHealth;
using State = game::EnemyBase::ENEMY_STATE;

namespace {

// Starts a level with two enemies of 100 hit points each, four units apart, so a test can hit one
// and use the other for comparison.
class HealthTest : public testing_support::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    StartLevel({.segments = {{{.enemies = {{.spawn = {0, 0, 20}, .hp = 100},
                                           {.spawn = {4, 0, 20}, .hp = 100}},
                               .points = {{0, 0, 20}, {4, 0, 20}}}}}});
    TapToPlay();
    RunFrames(2);
  }
  EnemyHealth* Health(size_t i) { return Enemy(i)->enemyHealth.get(); }
  // Sends the damage up from the enemy's first hit collider instead of calling the health
  // directly, so the route from body part to health is tested as well. The location is 1.3 above
  // the enemy's origin, which a later test reads back as hitPosition.y.
  static void Hit(EnemyHealth* h, float damage, Vec3 direction = {0, 0, 1}) {
    game::DamageInfo info;
    info.location = h->transform().position() + Vec3(0, 1.3f, 0);
    info.direction = direction;
    info.damage = damage;
    auto* c = dynamic_cast<EnemyController*>(h->enemyController.get());
    engine::SendMessageUpwards(c->hitColliders[0]->gameObject(), &game::IHitCallback::HitCallback,
                               info);
  }
  static Color Tint(EnemyHealth* h) { return h->material->color; }
  static int Blood(EnemyHealth* h) {
    int n = 0;
    // Splashes already marked for destruction are skipped, since they may still be listed as
    // children.
    for (engine::Transform* t : h->transform().children())
      if (t->gameObject()->name == "Blood" && !t->gameObject()->IsDestroying()) ++n;
    return n;
  }
};

TEST_F(HealthTest, EachEnemyTintsItsOwnCopyOfTheBodyMaterial) {
  EnemyHealth* a = Health(0);
  EnemyHealth* b = Health(1);
  ASSERT_TRUE(a->material && b->material);
  // With one shared material, hitting a would redden b too. The next check makes sure the tinted
  // copy is the one the mesh draws with.
  EXPECT_NE(a->material, b->material);
  EXPECT_EQ(a->material, a->mesh->material());
  Hit(a, 10);
  EXPECT_EQ(Tint(a), Color::Red());
  EXPECT_EQ(Tint(b), Color::White());
}

TEST_F(HealthTest, TwoQuickHitsKeepTheBodyRedUntilASecondAfterTheLast) {
  EnemyHealth* h = Health(0);
  Hit(h, 5);
  RunSeconds(0.5f);
  Hit(h, 5);
  RunSeconds(0.9f);  // 1.4 s after the first hit: a lone hit would be fading by now
  EXPECT_EQ(Tint(h), Color::Red());
  RunSeconds(0.6f);  // half way through the fade
  Color c = Tint(h);
  EXPECT_FLOAT_EQ(c.r, 1);
  // Red has no green and white has it in full, so green measures the fade; the wide band around
  // 0.5 allows for frame steps.
  EXPECT_GT(c.g, 0.2f);
  EXPECT_LT(c.g, 0.8f);
  RunSeconds(0.6f);
  EXPECT_EQ(Tint(h), Color::White());
}

TEST_F(HealthTest, TheFirstHitShowsTheBarAndHidesTheReloadRingForGood) {
  EnemyHealth* h = Health(0);
  EnemyController* e = Enemy(0);
  EXPECT_FALSE(h->enemyHealthBar->activeSelf());
  // Before any hit the ring shows at every reload.
  for (int i = 0; i < 600 && e->currentState != State::Reload; ++i) RunFrames(1);
  ASSERT_EQ(e->currentState, State::Reload);
  EXPECT_TRUE(e->reloadBar->activeSelf());
  RunFrames(10);
  auto* ring = e->reloadBar->GetComponent<game::EnemyReloadBar>();
  EXPECT_GT(ring->fillAmount(), 0);
  EXPECT_LT(ring->fillAmount(), 1);

  Hit(h, 30);
  EXPECT_TRUE(h->enemyHealthBar->activeSelf());
  EXPECT_FALSE(e->reloadBar->activeSelf());
  EXPECT_TRUE(e->isGetDamage);
  // 100 - 30 leaves 70, and the bar shows 70 / 100 = 0.7.
  EXPECT_FLOAT_EQ(h->health, 70);
  EXPECT_FLOAT_EQ(h->lifeFill(), 0.7f);
  EXPECT_FLOAT_EQ(h->hitPosition.y, 1.3f);
  // Later reloads: no ring.
  for (int cycle = 0; cycle < 2; ++cycle) {
    // Waits out the current reload first; otherwise the second loop would stop at once in the same
    // one. The limit of 600 frames makes a stuck enemy fail the assert below instead of hanging
    // the test.
    for (int i = 0; i < 600 && e->currentState == State::Reload; ++i) RunFrames(1);
    for (int i = 0; i < 600 && e->currentState != State::Reload; ++i) RunFrames(1);
    ASSERT_EQ(e->currentState, State::Reload);
    EXPECT_FALSE(e->reloadBar->activeSelf()) << "cycle " << cycle;
  }
}

TEST_F(HealthTest, TheReloadRingFillsOverTheReloadThenHidesItself) {
  EnemyController* e = Enemy(0);
  auto* ring = e->reloadBar->GetComponent<game::EnemyReloadBar>();
  e->reloadBar->SetActive(true);
  // Driven directly with a length of one second, so the expected fill equals the time elapsed.
  ring->Init(1.0f);
  RunSeconds(0.5f);
  EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.03f);
  EXPECT_NEAR(ring->timer, 0.5f, 0.03f);
  // 0.5 + 0.52 = 1.02 s, just past the end, when the ring switches its object off and sets the
  // timer back to 0.
  RunSeconds(0.52f);
  EXPECT_FALSE(e->reloadBar->activeSelf());
  EXPECT_FLOAT_EQ(ring->timer, 0);
}

TEST_F(HealthTest, EveryHitSplashesBloodThatGoesAfterASecond) {
  EnemyHealth* h = Health(0);
  // The two directions differ in axis and length, and each hit still has to leave one splash. The
  // checks at 0.9 s and 1.1 s bracket the one-second life.
  Hit(h, 1, {0, 90, 0});
  Hit(h, 1);
  EXPECT_EQ(Blood(h), 2);
  RunSeconds(0.9f);
  EXPECT_EQ(Blood(h), 2);
  RunSeconds(0.2f);
  EXPECT_EQ(Blood(h), 0);
}

TEST_F(HealthTest, TheLastHitKillsAndLaterHitsAreIgnored) {
  EnemyHealth* h = Health(0);
  EnemyController* e = Enemy(0);
  Hit(h, 60);
  Hit(h, 60);
  EXPECT_TRUE(h->dead);
  // 100 - 60 - 60 = -20: health itself is not clamped at 0, only the fill shown on the bar.
  EXPECT_FLOAT_EQ(h->health, -20);
  EXPECT_FLOAT_EQ(h->lifeFill(), 0) << "shown as empty below 0";
  EXPECT_FALSE(h->enemyHealthBar->activeSelf());
  EXPECT_EQ(e->currentState, State::Die);
  EXPECT_EQ(level().enemyControlList.size(), 1u);
  // Counted after the death, so the third hit must add neither damage nor a splash.
  int blood = Blood(h);
  Hit(h, 60);
  EXPECT_FLOAT_EQ(h->health, -20);
  EXPECT_EQ(Blood(h), blood);
}

TEST_F(HealthTest, ABlastKillsOutrightWithoutTintOrBlood) {
  EnemyHealth* h = Health(1);
  // A Ref rather than a raw pointer, because it tests false once the object is destroyed; that is
  // how the removal of the body is checked after 3.1 s.
  engine::Ref<engine::Object> body = h->gameObject();
  h->ExplosionKill();
  EXPECT_TRUE(h->dead);
  EXPECT_FLOAT_EQ(h->health, 0);
  EXPECT_EQ(Tint(h), Color::White());
  EXPECT_EQ(Blood(h), 0);
  EXPECT_EQ(h->enemyController->currentState, State::Die);
  EXPECT_EQ(level().enemyControlList.size(), 1u);
  RunSeconds(3.1f);
  EXPECT_FALSE(body);
}

TEST_F(HealthTest, TheHealthBarTurnsWithTheLevelCamera) {
  auto* cam = engine::Object::Create("Camera")->AddComponent<game::GameCamera>();
  gm()->camScript = cam;
  cam->currentCamRotate = 90;
  EnemyHealth* h = Health(0);
  // The bar is hidden until the first hit, so the enemy is hit to bring it up, and one frame lets
  // it turn.
  Hit(h, 1);
  RunFrames(1);
  // A turn of 90 degrees about the vertical takes the right axis from (1, 0, 0) to (0, 0, -1).
  Vec3 right = h->enemyHealthBar->transform.right();
  EXPECT_NEAR(right.x, 0, 1e-4);
  EXPECT_NEAR(right.z, -1, 1e-4);
}

}  // namespace
