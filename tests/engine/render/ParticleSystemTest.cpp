/*
 * Runs a ParticleSystem through simulated time and checks particle counts, play state and particle
 * values against simple arithmetic. Make builds the emitter with known settings; the tests then
 * adjust fields, advance frames or seconds and look at the result. Covered are steady emission,
 * stopping, bursts, motion and fading, simulation space, and switching the object off and on.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::EngineTest {
 protected:
  ParticleSystem* Make(bool playOnAwake = true) {
    Object* o = Object::Create("fx");
    // The fields are set between BeginConstruction and EndConstruction, so that playOnAwake
    // already has its value when the component wakes.
    o->BeginConstruction();
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    ps->main.startLifetime = 1;
    ps->emission.rateOverTime = 20;
    o->EndConstruction();
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsAtTheRateAndParticlesDieAfterTheirLifetime) {
  ParticleSystem* ps = Make();
  ps->main.startLifetime = 2;
  EXPECT_TRUE(ps->isPlaying());
  RunSeconds(0.5f);
  // At 20 particles a second, 0.5 s gives 10 and 1.5 s gives 30. After that deaths balance births
  // at 20 x 2 s = 40.
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  RunSeconds(1.0f);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  // Steady state: rate x lifetime.
  RunSeconds(3.0f);
  EXPECT_NEAR(ps->particleCount(), 40, 1);
  for (const auto& p : ps->particles()) EXPECT_LT(p.age, 2.0f);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutThenStops) {
  ParticleSystem* ps = Make();
  RunSeconds(0.5f);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  int n = ps->particleCount();
  EXPECT_GT(n, 0);
  // The particles were born within the first 0.5 s and live 1 s. At 1.1 s the oldest are gone, and
  // at 1.6 s none can be left.
  RunSeconds(0.6f);
  EXPECT_LT(ps->particleCount(), n);
  RunSeconds(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  // Play starts over.
  ps->Play();
  EXPECT_TRUE(ps->isEmitting());
  ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsAndNonLoopingDurationAndStopAction) {
  ParticleSystem* ps = Make(false);
  EXPECT_FALSE(ps->isPlaying());
  ps->emission.rateOverTime = 0;
  // Seven particles at the start of the cycle and three more half a second in.
  ps->emission.bursts = {{0, 7}, {0.5f, 3}};
  ps->main.duration = 1;
  ps->main.looping = false;
  ps->main.stopAction = ParticleSystem::StopAction::Destroy;
  RunFrames(1);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  RunFrames(1);
  EXPECT_EQ(ps->particleCount(), 7);
  RunSeconds(0.5f);
  EXPECT_EQ(ps->particleCount(), 10);
  // The handle tests false once the object is destroyed, so the end of the test asks it and no
  // longer touches ps.
  Ref<Object> fx = ps->gameObject();
  RunSeconds(0.7f);  // cycle over, the first burst died
  ASSERT_TRUE(fx);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 3);
  RunSeconds(0.5f);  // the last particles die; the object goes
  EXPECT_FALSE(fx);
}

TEST_F(ParticleSystemTest, GravityConeAndColourOverLife) {
  ParticleSystem* ps = Make(false);
  ps->transform().SetPosition({0, 10, 0});
  ps->main.startSpeed = 0;
  ps->main.gravityModifier = 1;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.startColor = Color(1, 1, 1, 1);
  ps->colorOverLifetime.endColor = Color(1, 0, 0, 0);
  ps->sizeOverLifetime.enabled = true;
  ps->shape.enabled = false;
  ps->Emit(5);
  RunSeconds(0.5f);
  ASSERT_EQ(ps->particleCount(), 5);
  for (const auto& p : ps->particles()) {
    // Fell about g t^2 / 2.
    EXPECT_NEAR(p.position.y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
    // Half of the 1 s lifetime has passed, so alpha and green are halfway from 1 to 0.
    EXPECT_NEAR(p.color.a, 0.5f, 0.03f);
    EXPECT_NEAR(p.color.g, 0.5f, 0.03f);
    EXPECT_NEAR(p.size, 0.5f, 0.03f);
  }
  // With speed, cone particles head within the cone's angle of +Z.
  ps->Clear();
  ps->main.gravityModifier = 0;
  ps->main.startSpeed = 4;
  ps->shape.enabled = true;
  ps->shape.angle = 20;
  ps->Emit(50);
  for (const auto& p : ps->particles()) EXPECT_LE(math::Angle(p.velocity, Vec3(0, 0, 1)), 20.01f);
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesMoveWithTheEmitter) {
  ParticleSystem* ps = Make(false);
  ps->main.startSpeed = 0;
  ps->shape.enabled = false;
  ps->Emit(1);
  ps->transform().SetPosition({5, 0, 0});
  RunFrames(1);
  EXPECT_NEAR(ps->particles()[0].position.x, 5, 1e-4f);
  // Now the particle is emitted at x = 5 in world space and must stay there when the emitter moves
  // back to 0.
  ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  ps->Clear();
  ps->Emit(1);
  ps->transform().SetPosition({0, 0, 0});
  RunFrames(1);
  EXPECT_NEAR(ps->particles()[0].position.x, 5, 1e-4f);
}

TEST_F(ParticleSystemTest, DeactivationClearsAndReactivationPlaysOnAwake) {
  ParticleSystem* ps = Make();
  RunSeconds(0.5f);
  EXPECT_GT(ps->particleCount(), 0);
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isEmitting());
  // One second at a rate of 20 would give about 20 particles; the cap holds the count at 3.
  ps->main.maxParticles = 3;
  RunSeconds(1.0f);
  EXPECT_EQ(ps->particleCount(), 3);
}

}  // namespace
