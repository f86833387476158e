/*
 * Checks the player's gun from press to hit. While the button is held in SHOOTING, shotDecay runs
 * down from 0.5; when the charge is complete the gun sounds, a ray from the camera finds the aim
 * point, and a second ray from the muzzle decides what is hit. Damage is dealt in that frame and
 * the tracer is for show. Timing tests count frames at 60 a second, and a RecordingHealth target
 * keeps the hits. Later tests cover switching guns, the charge ring and the shipped characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PosedFigure.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/campaign/AimController.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/PlayerHealthBar.h"
#include "game/campaign/PlayerReloadBar.h"
#include "game/campaign/Projectile.h"
#include "game/campaign/ShootController.h"
#include "game/campaign/SupplyManager.h"
#include "tests/game/campaign/weapons/WeaponsFixture.h"

namespace weapons_test {
namespace {

using engine::Vec3;
using game::ShootController;

class ShootControllerTest : public WeaponsTest {
 protected:
  // Holds for frames; the frames (1 = the press) on which target was hit.
  std::vector<int> HoldAndRecord(RecordingHealth* target, int frames) {
    // The button is still down on return: callers release it before a new press, or go on holding.
    std::vector<int> shots;
    Press();
    for (int f = 1; f <= frames; ++f) {
      // Comparing the count before and after each frame gives the exact frame of a hit, where a
      // total would only give how many there were.
      size_t before = target->hits.size();
      RunFrames(1);
      if (target->hits.size() > before) shots.push_back(f);
    }
    return shots;
  }
  int Projectiles() {
    return static_cast<int>(engine::Object::FindObjectsOfType<game::Projectile>().size());
  }
};

// The expected frames are listed in full, so a shot that comes one frame early or late fails even
// if the total is right.
struct CadenceCase {
  float shootRate;
  int frames;
  std::vector<int> shots;  // frames from the press
  friend void PrintTo(const CadenceCase& c, std::ostream* os) {
    *os << "rate " << c.shootRate << " over " << c.frames << " frames";
  }
};

class CadenceTest : public ShootControllerTest, public testing::WithParamInterface<CadenceCase> {};

// The time between shots is 0.1 / rate seconds: 6 frames at rate 1, 12 at rate 0.5. The first shot
// needs a full charge as well, so the press itself fires nothing.
TEST_P(CadenceTest, OneShotPerTenthOfASecondOverRateOfHolding) {
  const CadenceCase& c = GetParam();
  MakeShooter({{c.shootRate}});
  RecordingHealth* target = MakeTarget({0, 1.5f, 20});
  EXPECT_EQ(HoldAndRecord(target, c.frames), c.shots);
}

// Multiples of step up to and including upTo; Every(9, 60) ends at 54.
std::vector<int> Every(int step, int upTo) {
  std::vector<int> v;
  for (int f = step; f <= upTo; f += step) v.push_back(f);
  return v;
}

// Rate 0.7 tells a restarted charge from one that keeps its remainder: with the remainder kept,
// the third shot would be due at 3 * 8.57 = 25.7 and come on frame 26 instead of 27.
INSTANTIATE_TEST_SUITE_P(
    Rates, CadenceTest,
    testing::Values(CadenceCase{1, 60, Every(6, 60)},      // 0.1 s
                    CadenceCase{2, 30, Every(3, 30)},      // 0.05 s
                    CadenceCase{0.5f, 60, Every(12, 60)},  // 0.2 s
                    CadenceCase{0.1f, 125, {60, 120}},     // 1 s: the sniper's rate
                    // 0.1 / 0.7 s is 8.57 frames: each shot waits for the next whole frame,
                    // and the charge restarts from rest, so the spacing is 9 frames.
                    CadenceCase{0.7f, 60, Every(9, 60)}),
    [](const testing::TestParamInfo<CadenceCase>& i) {
      // The rate becomes a percentage because a test name cannot hold a decimal point.
      return "Rate" + std::to_string(static_cast<int>(i.param.shootRate * 100)) + "Percent";
    });

TEST_F(ShootControllerTest, AnInterruptedChargeCarriesOverToTheNextPress) {
  ShootController* sc = MakeShooter({{1}});
  RecordingHealth* target = MakeTarget({0, 1.5f, 20});
  EXPECT_TRUE(HoldAndRecord(target, 4).empty());  // released before the 6th frame: nothing
  Release();
  // Half a second without the button neither completes the charge nor resets it.
  RunFrames(30);
  EXPECT_TRUE(target->hits.empty());
  // At rate 1 each held frame takes 1/60 off shotDecay. The shot comes on the sixth frame, when
  // 0.1 of it has gone.
  EXPECT_NEAR(sc->shotDecay, 0.5f - 4.0f / 60.0f, 1e-5f);
  // Two more frames of holding complete the charge.
  EXPECT_EQ(HoldAndRecord(target, 8), (std::vector<int>{2, 8}));
}

// Twenty frames would be enough for three shots at rate 1. shotDecay must also stay at rest, so
// holding the button in another state cannot prepare a shot for later.
TEST_F(ShootControllerTest, FiresOnlyWhileTheLevelIsInShooting) {
  ShootController* sc = MakeShooter({{1}});
  RecordingHealth* target = MakeTarget({0, 1.5f, 20});
  for (State s :
       {State::READY, State::SUPPLY, State::PLAYER_MOVING, State::COVER, State::WIN, State::DEAD}) {
    gm->currentGameState = s;
    EXPECT_TRUE(HoldAndRecord(target, 20).empty()) << "state " << static_cast<int>(s);
    EXPECT_FLOAT_EQ(sc->shotDecay, 0.5f) << "state " << static_cast<int>(s);
    // The release and its frame end this press, so the next state starts with a new one.
    Release();
    RunFrames(1);
  }
  gm->currentGameState = State::SHOOTING;
  EXPECT_EQ(HoldAndRecord(target, 6).size(), 1u);
}

// Twelve frames would give two shots at rate 1. The boss level in between shows that the same
// set-up does fire, so the silence before and after it comes from the level type and from the
// picture.
TEST_F(ShootControllerTest, VehicleLevelsAndPointersOverTheInterfaceFireNothing) {
  MakeShooter({{1}});
  RecordingHealth* target = MakeTarget({0, 1.5f, 20});
  engine::Object* level = engine::Object::Create("Level");
  auto* data = level->AddComponent<game::GameLevelData>();
  gm->levelData = data;
  using LT = game::GameLevelData::LevelType;
  for (LT t : {LT::PLAYER_CAR, LT::PLAYER_TRAIN}) {
    data->currentLevelType = t;
    EXPECT_TRUE(HoldAndRecord(target, 12).empty());
    Release();
    RunFrames(1);
  }
  data->currentLevelType = LT::PLAYER_BOSS;
  EXPECT_EQ(HoldAndRecord(target, 6).size(), 1u);
  Release();
  RunFrames(1);

  // A full-screen interface picture under the finger.
  engine::Object* canvas = engine::Object::Create("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  engine::Object* pic = engine::Object::Create("Panel", &canvas->transform);
  // Stretched over the whole canvas, the picture lies under the pointer wherever the press lands.
  engine::ui::RectTransform::Of(pic)->Stretch();
  pic->AddComponent<engine::ui::UiImage>();
  EXPECT_TRUE(HoldAndRecord(target, 12).empty());
}

struct MissCase {
  const char* name;
  Vec3 cameraPosition;
  Vec3 cameraEuler;
  Vec3 muzzle;  // local to the gun
  friend void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }
};

class MissTest : public ShootControllerTest, public testing::WithParamInterface<MissCase> {};

// The gun goes off but finds nothing to hit: the sound plays and the charge returns to 0.5,
// without damage or a tracer. The cases stop the shot at different stages: the camera ray meets
// the character, the muzzle ray does, or the camera ray meets nothing.
TEST_P(MissTest, OnlyTheSoundPlaysAndTheChargeRestarts) {
  const MissCase& c = GetParam();
  game::AudioManager* audio = MakeAudio();
  GunSpec gun;
  gun.muzzle = c.muzzle;
  ShootController* sc = MakeShooter({gun});
  sc->shotMask = engine::Physics::AllLayers;  // the character's own collider is in reach
  cam->transform().SetPosition(c.cameraPosition);
  cam->transform().SetEulerAngles(c.cameraEuler);
  // The target is 8 units wide, so it covers x = 2 as well, where the camera stands in the second
  // case. The shot there would hit if the body were not between muzzle and target.
  RecordingHealth* target = MakeTarget({0, 1.5f, 10}, {8, 4, 1});
  // One frame short of the shot at rate 1, so the sound can be tied to the sixth frame.
  Hold(5);
  EXPECT_FALSE(audio->gunAudio[0]->isPlaying());
  RunFrames(1);  // the due frame
  EXPECT_TRUE(audio->gunAudio[0]->isPlaying());
  EXPECT_TRUE(target->hits.empty());
  EXPECT_EQ(Projectiles(), 0);
  EXPECT_FLOAT_EQ(sc->shotDecay, 0.5f);
  EXPECT_TRUE(sc->isShotAlive);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, MissTest,
    testing::Values(
        // The camera behind the character: its ray meets the character's own box first.
        MissCase{"CameraRayHitsTheCharacter", {0, 1.5f, -3}, {0, 0, 0}, {0, 0, 0.5f}},
        // The camera sees the target, but the muzzle sits behind the body.
        MissCase{"MuzzleRayHitsTheCharacter", {2, 1.5f, -3}, {0, 0, 0}, {0, 0, -1.2f}},
        // Looking straight up: nothing within 500 units.
        MissCase{"EmptySky", {2, 1.5f, -3}, {-90, 0, 0}, {0, 0, 0.5f}}),
    [](const testing::TestParamInfo<MissCase>& i) { return std::string(i.param.name); });

// The target is 100 units away so that the tracer is still near the muzzle when the damage has
// already landed. Its box is 1 deep, which puts the near face at z = 99.5.
TEST_F(ShootControllerTest, DamageLandsInTheFrameOfTheShotBeforeTheTracerArrives) {
  MakeShooter({{1, 17}});
  RecordingHealth* target = MakeTarget({0, 1.5f, 100}, {4, 4, 1});
  Hold(5);
  EXPECT_TRUE(target->hits.empty());
  RunFrames(1);
  // Released right after the shot, so that no second one is fired during the seconds run below.
  Release();
  ASSERT_EQ(target->hits.size(), 1u);
  // A reference into the target's own list of hits, used until the end of the test; no further hit
  // may be added meanwhile.
  const RecordingHealth::Hit& h = target->hits[0];
  EXPECT_FLOAT_EQ(h.damage, 17);
  EXPECT_NEAR(h.location.z, 99.5f, 1e-3f);  // the target's near face
  EXPECT_NEAR(glm::length(h.direction), 1, 1e-5f);
  const Vec3 muzzle = shooter->gunMuzzle->position();
  // The direction runs from the muzzle to the hit point, not along the camera's view.
  EXPECT_LT(glm::distance(h.direction, glm::normalize(h.location - muzzle)), 1e-5f);
  EXPECT_EQ(h.bodyPart, target->GetComponent<engine::Collider>());
  EXPECT_EQ(h.origin, nullptr);

  auto flying = engine::Object::FindObjectsOfType<game::Projectile>();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_FALSE(flying[0]->isDone());
  EXPECT_LT(glm::distance(flying[0]->transform().position(), muzzle), 3.0f);
  EXPECT_LT(glm::distance(flying[0]->targetPos(), h.location), 1e-4f);
  // It looks along its flight.
  EXPECT_GT(glm::dot(flying[0]->transform().forward(), h.direction), 0.9999f);

  RunSeconds(1.2f);
  EXPECT_EQ(Projectiles(), 0);
  EXPECT_EQ(target->hits.size(), 1u);  // the tracer's arrival deals nothing more
  engine::Object* hole = engine::Object::Find("BulletHole");
  ASSERT_NE(hole, nullptr);
  // The face looks along -Z, so the mark's offset of 0.01 puts it slightly in front, towards the
  // shooter.
  EXPECT_LT(glm::distance(hole->transform.position(), h.location + Vec3(0, 0, -0.01f)), 1e-3f);
  RunSeconds(2.1f);
  EXPECT_EQ(engine::Object::Find("BulletHole"), nullptr);
}

// The switch happens in the middle of a press with four frames of charge built up. Hand position,
// muzzle, rate, damage and sound must come from the new gun, and the old charge must be dropped.
TEST_F(ShootControllerTest, ASwitchTakesTheNewGunsValuesFromRest) {
  game::AudioManager* audio = MakeAudio();
  GunSpec a{1, 10, 0};
  // Differs from the first gun in rate, damage and sound, so a value left over from it would show.
  GunSpec b{0.5f, 25, 1, {0, 0.1f, 0.7f}, {0, 0.02f, 0.1f}, {0, 10, 0}};
  ShootController* sc = MakeShooter({a, b});
  RecordingHealth* target = MakeTarget({0, 1.5f, 20}, {6, 4, 1});
  EXPECT_TRUE(HoldAndRecord(target, 4).empty());
  game::WeaponPlayer* first = sc->weaponsResource[0];
  game::WeaponPlayer* second = sc->weaponsResource[1];

  sc->SwitchWeapon(1);
  EXPECT_EQ(sc->activeWeapon, 1);
  EXPECT_EQ(sc->currentWeapon.get(), second);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_EQ(second->transform().parent(), sc->rightHand.get());
  EXPECT_LT(glm::distance(second->transform().localPosition(), b.rightHandPosition), 1e-6f);
  EXPECT_NEAR(second->transform().localEulerAngles().y, 10, 1e-3f);
  EXPECT_EQ(sc->gunMuzzle.get(), second->transform().Find("FireRoot"));
  EXPECT_FLOAT_EQ(sc->shotDecay, sc->originalShotDecay);
  EXPECT_FLOAT_EQ(sc->shotRateFactor, 0.5f);

  // From rest at the new rate: 12 frames, whatever the old gun had charged.
  std::vector<int> shots;
  // Recorded here without HoldAndRecord, since that would press again while the button is still
  // down. The new gun needs 0.1 / 0.5 = 0.2 s, 12 frames; charge carried over would bring the shot
  // earlier.
  for (int f = 1; f <= 12; ++f) {
    size_t before = target->hits.size();
    RunFrames(1);
    if (target->hits.size() > before) shots.push_back(f);
  }
  EXPECT_EQ(shots, std::vector<int>{12});
  ASSERT_EQ(target->hits.size(), 1u);
  EXPECT_FLOAT_EQ(target->hits[0].damage, 25);
  EXPECT_TRUE(audio->gunAudio[1]->isPlaying());
  EXPECT_FALSE(audio->gunAudio[0]->isPlaying());
  auto flying = engine::Object::FindObjectsOfType<game::Projectile>();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_LT(glm::distance(flying[0]->transform().position(), sc->gunMuzzle->position()), 2.5f);
  EXPECT_LT(glm::distance(target->hits[0].direction,
                          glm::normalize(target->hits[0].location - sc->gunMuzzle->position())),
            1e-5f);
}

TEST_F(ShootControllerTest, InitWithoutAHandWeaponOrWithAnUnknownGun) {
  ShootController* sc = MakeShooter({{1}, {0.5f}});
  sc->SwitchWeapon(1);
  // A value other than the resting 0.5, so a reset by Init(-1) would be noticed.
  sc->shotDecay = 0.45f;
  sc->Init(-1);  // vehicle levels: nothing changes
  EXPECT_EQ(sc->activeWeapon, 1);
  EXPECT_FLOAT_EQ(sc->shotDecay, 0.45f);
  // There are two guns, so index 7 does not exist: the controller falls back to gun 0 and logs the
  // number it was asked for.
  sc->Init(7);
  EXPECT_EQ(sc->activeWeapon, 0);
  EXPECT_TRUE(sc->weaponsResource[0]->gameObject()->activeSelf());
  EXPECT_TRUE(log.Contains("no gun 7"));
}

// The charge ring over the character: shown for slow guns from a press in cover, filled by the
// charge, hidden on release.
class ChargeRingTest : public ShootControllerTest {
 protected:
  // Nine points around the circle make eight chords, the last point closing the ring. The bar
  // starts inactive, so the controller has to show it.
  game::PlayerReloadBar* MakeRing(ShootController* sc) {
    engine::Object* o = engine::Object::Create("ReloadBar", &sc->transform());
    auto* bar = o->AddComponent<game::PlayerReloadBar>();
    engine::Object* ring = engine::Object::Create("Ring", &o->transform);
    auto* line = ring->AddComponent<engine::LineRenderer>();
    for (int i = 0; i <= 8; ++i) {
      float a = engine::math::kPi * 2 * static_cast<float>(i) / 8;
      line->positions.push_back({std::sin(a), std::cos(a), 0});
    }
    bar->cirBar = line;
    o->SetActive(false);
    sc->reloadBar = bar;
    return bar;
  }
};

// The state is changed by hand because no level runs here. The press begins in cover, which shows
// the ring, and the charge starts once the state is SHOOTING.
TEST_F(ChargeRingTest, ShownForSlowGunsOnlyAndFilledByTheCharge) {
  ShootController* sc = MakeShooter({{0.1f}, {1}});
  game::PlayerReloadBar* bar = MakeRing(sc);
  MakeTarget({0, 1.5f, 20});
  gm->currentGameState = State::COVER;
  Press();
  RunFrames(1);
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  gm->currentGameState = State::SHOOTING;  // the level raises the character
  RunFrames(30);
  // At rate 0.1 a charge takes 60 frames, so 30 are half of it. The tolerance of 0.02 allows for
  // one frame, 1/60.
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f);
  // Half of the ring's 8 segments are drawn.
  EXPECT_EQ(bar->cirBar->positionCount(), 5);
  // The ring goes with the button, even though the charge is incomplete and the state is still
  // SHOOTING.
  Release();
  RunFrames(1);
  EXPECT_FALSE(bar->gameObject()->activeSelf());

  sc->SwitchWeapon(1);  // a fast gun: no ring
  gm->currentGameState = State::COVER;
  Press();
  RunFrames(1);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
}

// The shipped characters carry the player components and fire their guns.
class CharacterTemplateTest : public ShootControllerTest,
                              public testing::WithParamInterface<int> {};

// Loads the real template and plays it through one shot, so a part that is missing or wired
// wrongly fails for that character. The guns start inactive; Init picks one, puts it in the
// figure's right hand and takes its muzzle.
TEST_P(CharacterTemplateTest, CarriesThePlayerPartsAndFiresItsGuns) {
  std::string path = "prefabs/characters/Character" + std::to_string(GetParam());
  engine::Object* c = engine::Instantiate(engine::LoadTemplate(path).get());
  ASSERT_NE(c, nullptr) << path;
  EXPECT_TRUE(c->CompareTag("Player"));
  auto* sc = c->GetComponent<ShootController>();
  ASSERT_NE(sc, nullptr);
  EXPECT_NE(c->GetComponent<game::SupplyManager>(), nullptr);
  EXPECT_NE(c->GetComponent<game::AimController>(), nullptr);
  EXPECT_NE(c->GetComponentInChildren<game::PlayerHealthBar>(true), nullptr);
  ASSERT_TRUE(sc->reloadBar);
  EXPECT_FALSE(sc->reloadBar->gameObject()->activeSelf());
  ASSERT_GE(sc->weaponsResource.size(), 6u);
  for (auto& w : sc->weaponsResource) {
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_NE(w->FireRoot(), nullptr);
  }
  // Not hit by its own shots.
  EXPECT_FALSE(engine::LayerMask::Contains(sc->shotMask, c->layer));

  sc->Init(1);
  game::WeaponPlayer* gun = sc->weaponsResource[1];
  auto* figure = c->GetComponent<engine::PosedFigure>();
  ASSERT_NE(figure, nullptr);
  // The parent is a joint of the figure and not the root, so the gun moves with the pose.
  EXPECT_EQ(gun->transform().parent(), figure->Joint("HandR"));
  EXPECT_EQ(sc->gunMuzzle.get(), gun->FireRoot());

  game::AudioManager* audio = MakeAudio(7);
  RecordingHealth* target = MakeTarget({0, 1.5f, 15}, {6, 4, 1});
  Press();
  RunSeconds(1);
  Release();
  ASSERT_FALSE(target->hits.empty());
  EXPECT_FLOAT_EQ(target->hits[0].damage, gun->damage);
  // Sounds are looked up by the gun's weaponID, which need not be its place in weaponsResource.
  EXPECT_TRUE(audio->gunAudio[static_cast<size_t>(gun->weaponID)]->isPlaying());
  int sparks = 0;
  // The muzzle effect may consist of several particle systems; one that is playing is enough.
  for (auto* p : gun->muzzeFx->GetComponentsInChildren<engine::ParticleSystem>())
    sparks += p->isPlaying() ? 1 : 0;
  EXPECT_GT(sparks, 0);
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterTemplateTest, testing::Values(0, 1, 2, 3, 4));

// Covers characters 0 to 2. The three pairs are compared separately, since two colours that differ
// from a third may still equal each other.
TEST_F(ShootControllerTest, TheThreeCharactersWearDifferentColours) {
  std::vector<engine::Color> shirts;
  for (int i = 0; i < 3; ++i) {
    engine::Object* c = engine::Instantiate(
        engine::LoadTemplate("prefabs/characters/Character" + std::to_string(i)).get());
    ASSERT_NE(c, nullptr);
    shirts.push_back(c->GetComponent<engine::PosedFigure>()->shirtColor);
  }
  EXPECT_FALSE(shirts[0] == shirts[1]);
  EXPECT_FALSE(shirts[1] == shirts[2]);
  EXPECT_FALSE(shirts[0] == shirts[2]);
}

}  // namespace
}  // namespace weapons_test
