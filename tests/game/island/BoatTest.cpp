// The boat's tour and stops, landing and boarding, the speed button, the machine gun and its
// tracers, the figure on foot's joystick, the boat camera's drag, pause and restart.
#include <gtest/gtest.h>

#include "engine/content/Settings.h"
#include "engine/content/Template.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/RectTransform.h"
#include "game/island/MachineGunBullet.h"
#include "game/island/hud/IslandCameraManager.h"
#include "game/save/PlayerOptions.h"
#include "game/services/AdManager.h"
#include "game/services/AudioManager.h"
#include "tests/game/island/IslandFixture.h"

namespace island_test {
namespace {

using engine::Time;
using engine::Vec3;

class BoatTest : public IslandTest {
 protected:
  // Puts the boat a little before a stop, moving.
  void Approach(game::BoatEvent* e, float metres = 8) {
    // The path measures in metres, while the boat counts its distance in path units, hence the
    // division. Setting the distance alone would not move the boat's object; Place does that. The
    // speed is set as well, because the boat may be standing at an earlier stop.
    const auto& path = boat().boatPath->Path();
    float at = path.ClosestDistance(e->transform().position());
    boat().distance = (at - metres) / boat().PathUnit();
    boat().speed = boat().maxSpeed;
    boat().Place();
  }
  // The island and the stop are indexed without a check, so both must exist in the scene.
  game::BoatEvent* Stop(int island, int k) {
    return gm().islandData[static_cast<size_t>(island)].boatEvents[static_cast<size_t>(k)].get();
  }
  // The enemies' fire cannot end the run under test.
  void Immortal() { gm().playerHp = gm().playerMaxHp = 1e9f; }
  size_t Tracers() { return engine::Object::FindObjectsOfType<game::MachineGunBullet>().size(); }
};

TEST_F(BoatTest, AStopWithNoWaitHoldsTheBoatOneFrameAndStartsTheNextWave) {
  game::BoatEvent* zero = nullptr;
  for (auto& e : gm().islandData[0].boatEvents)
    if (e->waitTime == 0 && !e->isEndPoint) zero = e.get();
  ASSERT_TRUE(zero) << "the scene has a rolling stop";
  Approach(zero);
  int wave = gm().currentWave;
  float before = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The distance is noted on each look until the stop is reached, so it ends up holding the
        // last value before arrival. Equality below then means that the boat gained nothing in the
        // arrival frame.
        if (!zero->isArrived) before = boat().distance;
        return zero->isArrived;
      },
      10));
  EXPECT_FLOAT_EQ(boat().distance, before) << "it did not move in the frame it stopped";
  EXPECT_EQ(boat().speed, 0);
  EXPECT_EQ(gm().currentWave, wave + 1);
  EXPECT_FALSE(ui().deployButton->activeSelf()) << "no landing from a stop without a wait";
  // The wait of nothing is over with the next frame, and the boat goes on.
  RunFrames(1);
  EXPECT_FLOAT_EQ(boat().speed, boat().maxSpeed);
  RunFrames(1);
  EXPECT_GT(boat().distance, before);
}

TEST_F(BoatTest, AStopWithAWaitOffersALandingCountsDownAndLeavesWithOrWithoutThePlayer) {
  game::BoatEvent* land = Stop(0, 0);
  ASSERT_GT(land->waitTime, 0);
  ASSERT_TRUE(land->deployPoint);
  Immortal();
  Approach(land);
  ASSERT_TRUE(RunUntil([&] { return land->isArrived; }, 10));
  // One more frame lets the screen follow the arrival before its buttons are checked.
  RunFrames(1);
  EXPECT_EQ(boat().speed, 0);
  EXPECT_TRUE(ui().deployButton->activeSelf());
  EXPECT_FALSE(ui().speedButton->activeSelf());
  EXPECT_TRUE(ui().timeToMoveBoatText->gameObject()->activeSelf());
  EXPECT_EQ(gm().deployPoint.get(), land->deployPoint.get());
  ui().OnDeploy();
  // The deploy happened during the wait, and the extra 0.2 s takes the run just past its end, so
  // the boat has left whether or not the player is back.
  RunSeconds(land->waitTime + 0.2f);
  EXPECT_GT(boat().speed, 0) << "it leaves the player ashore";
  EXPECT_FALSE(ui().deployButton->activeSelf());
  EXPECT_TRUE(ui().speedButton->activeSelf());
  EXPECT_EQ(gm().currentPlayerState, game::IslandPlayerState::playerInIsland);
}

TEST_F(BoatTest, EveryLandingIsClearOfTheBoardingZoneAndTheBoatCanBeWalkedBackTo) {
  for (int i = 0; i < 3; ++i)
    for (auto& ref : gm().islandData[static_cast<size_t>(i)].boatEvents) {
      game::BoatEvent* e = ref.get();
      if (!e->deployPoint || e->waitTime <= 0) continue;
      SCOPED_TRACE(e->gameObject()->name);
      // A player left ashore by the stop before has to be aboard again, or the next landing would
      // not start from the boat.
      if (gm().currentPlayerState == game::IslandPlayerState::playerInIsland) gm().BackToBoat();
      // The test jumps from island to island without sailing there, so the current island is set
      // by hand to match the stop it approaches.
      gm().currentIslandIndex = i;
      Approach(e);
      ASSERT_TRUE(RunUntil([&] { return e->isArrived; }, 10));
      ui().OnDeploy();
      // Half a second ashore is enough for the boarding zone to take the player back. If the
      // landing lay inside the zone, the state would have returned to the boat by now.
      RunSeconds(0.5f);
      ASSERT_EQ(gm().currentPlayerState, game::IslandPlayerState::playerInIsland)
          << "the landing is not inside the zone";
      // Walk to the beach point nearest the boat.
      Vec3 boatAt = boat().playerBoat->position(), shore;
      engine::NavMeshPath path;
      Vec3 from = walker().transform().position();
      // Aims 97 percent of the way from the landing to the boat, which may be over water. The
      // nearest walkable point within 16 units of that becomes the goal.
      Vec3 aim = from + 0.97f * (boatAt - from);
      ASSERT_TRUE(engine::NavMesh::SamplePosition(aim, 16, shore));
      walker().agent()->SetDestination(shore);
      EXPECT_TRUE(
          RunUntil([&] { return gm().currentPlayerState == game::IslandPlayerState::playerInBoat; },
                   e->waitTime - 1))
          << "boarded before the boat left";
      gm().BackToBoat();
      // Lets this stop's wait run out before the boat is placed in front of the next one.
      RunSeconds(e->waitTime);
    }
}

TEST_F(BoatTest, AtTheIslandsLastStopTheBoatWaitsForAPlayerAshoreAndLeavesOnceAboard) {
  game::BoatEvent* end = nullptr;
  for (auto& e : gm().islandData[0].boatEvents)
    if (e->isEndPoint) end = e.get();
  ASSERT_TRUE(end);
  Immortal();
  // The landing is chosen by hand, because the player goes ashore here without the boat having
  // stopped and offered one.
  gm().deployPoint = Stop(0, 0)->deployPoint;
  gm().DeployPlayer();
  // Ashore, the boat's boarding zone reaches the stop before the last one as well: a stop
  // without a wait sets the boat going again a frame later, and that must not take it away
  // from the last stop, where it waits for the player.
  Approach(end);
  int wave = gm().currentWave;
  for (auto& e : gm().islandData[0].boatEvents)
    if (e.get() != end && e->isArrived) ++wave;
  ASSERT_TRUE(RunUntil([&] { return end->isArrived; }, 10));
  for (auto& e : gm().islandData[0].boatEvents)
    if (e.get() != end && e->isArrived) ++wave;
  RunFrames(2);
  EXPECT_EQ(boat().speed, 0);
  EXPECT_TRUE(boat().isEndPoint);
  EXPECT_EQ(gm().currentWave, wave + 1) << "its wave starts";
  // Waiting far beyond the stop's own wait shows that the end of the countdown does not release
  // the boat while the player is ashore.
  RunSeconds(end->waitTime + 20);
  EXPECT_EQ(boat().speed, 0) << "still waiting";
  EXPECT_EQ(gm().currentIslandIndex, 0);
  // Boarding is what frees the boat. No frame is run before the checks, so the speed, the end
  // flag, the island and the wave must all change inside this call.
  gm().BackToBoat();
  EXPECT_GT(boat().speed, 0);
  EXPECT_FALSE(boat().isEndPoint);
  EXPECT_EQ(gm().currentIslandIndex, 1) << "on to the next island at once";
  // A stop adds one to the wave, so minus one makes the first stop of the new island start wave 0.
  EXPECT_EQ(gm().currentWave, -1);
  EXPECT_TRUE(ui().speedButton->activeSelf());
}

TEST_F(BoatTest, PressingTheSpeedButtonTwiceComesBackToTheSlowSpeed) {
  ui().OnSpeed();
  EXPECT_FLOAT_EQ(boat().maxSpeed, 1);
  EXPECT_FLOAT_EQ(boat().speed, 1);
  // The needle and the fill move to their new places over time, and 1.1 s is enough for them to
  // settle. The boat's speed, checked just before, changes at once.
  RunSeconds(1.1f);
  EXPECT_NEAR(ui().speedArrow->localEulerAngles().z, 150, 0.5f);
  EXPECT_NEAR(ui().speedFill->fillAmount, 0.88f, 1e-3f);
  ui().OnSpeed();
  RunSeconds(1.1f);
  EXPECT_FLOAT_EQ(boat().maxSpeed, 0.2f);
  EXPECT_FLOAT_EQ(boat().speed, 0.2f);
  EXPECT_NEAR(ui().speedArrow->localEulerAngles().z, 63, 0.5f);
  EXPECT_NEAR(ui().speedFill->fillAmount, 0.333f, 1e-3f);
  // The flag is true here, after the second press, when the boat is back at the slow speed; it
  // must not be read as meaning that the boat is fast.
  EXPECT_TRUE(gm().isSpeedUp);
  // Along the path in path units: the fast speed covers five times the distance.
  float d0 = boat().distance;
  RunSeconds(1);
  // At speed 0.2 one second adds 0.2 path units.
  EXPECT_NEAR(boat().distance - d0, 0.2f, 0.01f);
}

TEST_F(BoatTest, TheGunFiresTenRoundsASecondAtWhatTheCameraSees) {
  Anchor();
  // The island's beach ahead of the gun.
  Vec3 sand = gm().islandData[0].IslandAmmoPoint.back()->position();
  // The gun needs something solid in its sights, since a shot at open sky spends no round.
  AimAt(sand);
  gun().OnHoldStart();
  RunSeconds(1);
  gun().OnHoldEnd();
  // Ten rounds a second for one second take the full 200 down to 190. The tolerance of one allows
  // for a round that falls on the first or last frame.
  EXPECT_NEAR(gm().ammoCount, 190, 1);
  EXPECT_EQ(ui().ammoCountText->text, std::to_string(gm().ammoCount));
}

TEST_F(BoatTest, WithNoRoundsTheTriggerDoesNothingAndTheGunnerStaysDown) {
  Anchor();
  gm().ammoCount = 0;
  AimAt(gm().islandData[0].IslandAmmoPoint.back()->position());
  gun().OnHoldStart();
  RunSeconds(1);
  EXPECT_EQ(gm().ammoCount, 0);
  EXPECT_EQ(Tracers(), 0u);
  EXPECT_FALSE(game::PlayerBoat::Instance->standing());
  // 0.75 is the height of the crouching box, so the gunner also stays a small target and does not
  // just look crouched.
  EXPECT_FLOAT_EQ(game::PlayerBoat::Instance->playerCollider->size().y, 0.75f);
  RunFrames(2);
  EXPECT_TRUE(ui().ammoPanelAnimator->GetCurrentStateName() == "ZeroAmmo");
}

TEST_F(BoatTest, AShotAtOpenSkySpendsNothingAndMakesNoSound) {
  Anchor();
  // An angle of 300 about x is the same as minus 60, and negative x turns the view upwards.
  cams().cameraRoot->SetLocalEulerAngles({300, 0, 0});  // 60 degrees up
  auto* audio = game::AudioManager::instance.get();
  ASSERT_TRUE(audio);
  auto* sound = audio->gunAudio.at(static_cast<size_t>(gun().gunAudioIndex)).get();
  RunFrames(1);
  EXPECT_GT(cams().mainCamera->transform().position().y, 0.3f)
      << "looking up keeps the view above the sea";
  gun().OnHoldStart();
  RunSeconds(1);
  // A full magazine after a second of holding the trigger: the round is spent when the aim meets
  // something, not when the trigger is held.
  EXPECT_EQ(gm().ammoCount, 200);
  EXPECT_EQ(Tracers(), 0u);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_TRUE(game::PlayerBoat::Instance->standing()) << "holding the trigger stands it up";
}

TEST_F(BoatTest, ATracerShortOfItsMarkArrivesInItsFirstFrameAndLeavesTheMark) {
  // High above the sea, so that the tracer has nothing else near it.
  Vec3 from(0, 20, 0);
  engine::Object* t = engine::Instantiate(gun().bulletObj, from, engine::Quat(1, 0, 0, 0));
  ASSERT_TRUE(t);
  auto* b = t->GetComponent<game::MachineGunBullet>();
  ASSERT_TRUE(b && b->bulleHole);
  engine::Ref<engine::Object> alive = t;
  // The mark is 0.04 away, less than the tracer covers in one frame, so it must stop at the mark
  // instead of flying past. The upward normal is what lifts the impact by 0.01, giving the
  // expected point (0.04, 0.01, 0) from the start.
  b->Init(from, from + Vec3(0.04f, 0, 0), {0, 1, 0});
  RunFrames(1);
  EXPECT_FALSE(alive) << "arrived and gone";
  engine::Object* mark = engine::Object::Find("Impact");
  ASSERT_TRUE(mark) << "its mark at the hit";
  EXPECT_LT(engine::math::Distance(mark->transform.position(), from + Vec3(0.04f, 0.01f, 0)), 1e-3f)
      << "a hair out of the surface";
  // Just past the 2 s that the impact should stay.
  RunSeconds(2.1f);
  EXPECT_FALSE(engine::Object::Find("Impact")) << "gone 2 s later";
}

TEST_F(BoatTest, ASmallDeflectionOfTheStickRunsInPlace) {
  gm().deployPoint = Stop(0, 0)->deployPoint;
  ui().OnDeploy();
  RunFrames(3);
  auto* rt = walker().joystick->gameObject()->GetComponent<engine::ui::RectTransform>();
  engine::ui::Rect r = rt->screenRect();
  engine::Vec2 c = r.center();
  // The stick's throw is half the width of its rectangle, so an offset of 0.15 of the radius
  // should read as 0.15 on that axis.
  float radius = 0.5f * r.width;
  engine::InputInjector::TouchDown(0, c);
  RunFrames(1);
  engine::InputInjector::TouchMove(0, c + engine::Vec2(0.15f, 0.15f) * radius);
  RunFrames(2);
  ASSERT_NEAR(walker().joystick->Horizontal(), 0.15f, 0.02f);
  Vec3 at = walker().transform().position();
  engine::Quat facing = walker().transform().rotation();
  RunSeconds(1);
  // The running animation plays although neither the position nor the facing changes: a deflection
  // this small is enough for the animation but not for moving or turning.
  EXPECT_EQ(walker().animator->GetCurrentStateName(), "run01");
  EXPECT_LT(engine::math::Distance(walker().transform().position(), at), 0.01f);
  EXPECT_LT(engine::math::Angle(walker().transform().rotation(), facing), 0.01f);
  // 0.6 on both axes is a push of about 0.85 of the radius, clearly beyond the small deflection
  // and still inside the stick's circle.
  engine::InputInjector::TouchMove(0, c + engine::Vec2(0.6f, 0.6f) * radius);
  RunSeconds(0.5f);
  EXPECT_GT(engine::math::Distance(walker().transform().position(), at), 1.0f) << "a real push";
  engine::InputInjector::TouchUp(0, c);
  RunFrames(2);
  EXPECT_EQ(walker().animator->GetCurrentStateName(), "UIidle01");
}

TEST_F(BoatTest, ADragTurnsTheViewByTheAimSensitivityAndHoldsItsPitchLimits) {
  using game::IslandCameraManager;
  // The rule takes its frame time as an argument, so the numbers can be checked without a scene:
  // 30 pixels times 2 degrees times 1/60 s is 1 degree.
  const float t = 1.0f / 60;
  // 2 degrees a pixel a second: a drag of 30 px up in one frame turns 1 degree up.
  Vec3 e = IslandCameraManager::DragRule({10, 270, 0}, {0, 30}, t, 1);
  EXPECT_NEAR(e.x, 9, 1e-4);
  EXPECT_NEAR(e.y, 270, 1e-4);
  // The same 30 pixels sideways give 1 degree, doubled to 2 by the sensitivity; a drag to the
  // right adds to the yaw.
  e = IslandCameraManager::DragRule({10, 270, 0}, {30, 0}, t, 2);
  EXPECT_NEAR(e.y, 272, 1e-4) << "twice as far at double sensitivity";
  // Down to 50 is held at 40; up past 60 is held at 300.
  EXPECT_NEAR(IslandCameraManager::DragRule({30, 0, 0}, {0, -600}, t, 1).x, 40, 1e-4);
  EXPECT_NEAR(IslandCameraManager::DragRule({305, 0, 0}, {0, 300}, t, 1).x, 300, 1e-4);
  // The drag turns 10 degrees up from 5, which gives minus 5. That is within the limits and must
  // wrap round to 355 instead of being held at one of them.
  EXPECT_NEAR(IslandCameraManager::DragRule({5, 0, 0}, {0, 300}, t, 1).x, 355, 1e-4);

  // Through the screen, with the stored sensitivity.
  engine::Settings::SetInt("AimSensitivity", 300);
  // The scene is loaded again so that the camera starts with the stored value.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("IslandMode"));
  RunFrames(2);
  float yaw = cams().cameraRoot->localEulerAngles().y;
  engine::Vec2 at = engine::Input::screenSize() * engine::Vec2(0.45f, 0.5f);
  // Down, move and up each get a frame, so that the move is seen as a drag from the point first
  // touched.
  engine::InputInjector::TouchDown(0, at);
  RunFrames(1);
  engine::InputInjector::TouchMove(0, at + engine::Vec2(20, 0));
  RunFrames(1);
  engine::InputInjector::TouchUp(0, at + engine::Vec2(20, 0));
  RunFrames(1);
  // A stored 300 acts as a factor of 3: 20 pixels times 2 times 1/60 times 3 is 2 degrees. The
  // difference of angles is taken the short way round, so a yaw that passes 360 does not upset it.
  EXPECT_NEAR(engine::math::DeltaAngle(yaw, cams().cameraRoot->localEulerAngles().y),
              20 * 2 * t * 3, 0.01f);
  EXPECT_NEAR(cams().boatGun->localEulerAngles().y, cams().cameraRoot->localEulerAngles().y, 0.01f)
      << "the gun turns with the view";

  // Changed in the pause screen's settings in the middle of a run: the next drag follows it.
  game::PlayerOptions::SetAimSensitivity(0.5f);
  // The yaw is read again as the new starting point. This time the scene is not reloaded, and the
  // same drag should turn a third of a degree.
  yaw = cams().cameraRoot->localEulerAngles().y;
  engine::InputInjector::TouchDown(0, at);
  RunFrames(1);
  engine::InputInjector::TouchMove(0, at + engine::Vec2(20, 0));
  RunFrames(1);
  engine::InputInjector::TouchUp(0, at + engine::Vec2(20, 0));
  RunFrames(1);
  EXPECT_NEAR(engine::math::DeltaAngle(yaw, cams().cameraRoot->localEulerAngles().y),
              20 * 2 * t * 0.5f, 0.01f);
}

TEST_F(BoatTest, PauseHoldsTheBoatTheEnemiesAndTheCountdownAndShowsTheBanner) {
  RunSeconds(6);  // wave 0 is out
  // 30 s is far more than the test runs, so the countdown cannot end by itself and a constant
  // value means that it is held.
  ui().ShowTimeToMoveBoat(30);
  RunFrames(1);
  ui().OnPauseButton();
  auto* ads = game::AdManager::instance.get();
  EXPECT_TRUE(ads->customeBannerAd->activeSelf());
  EXPECT_TRUE(ui().pausePanel->activeSelf());
  float d = boat().distance, left = gm().timeToMoveBoat;
  std::vector<Vec3> at;
  // Positions are matched by index with a second search after the pause, so the check relies on
  // both searches giving the enemies in the same order.
  for (auto* e : AllEnemies()) at.push_back(e->transform().position());
  RunSeconds(2);
  EXPECT_FLOAT_EQ(boat().distance, d);
  EXPECT_FLOAT_EQ(gm().timeToMoveBoat, left);
  auto enemies = AllEnemies();
  for (size_t i = 0; i < enemies.size() && i < at.size(); ++i)
    EXPECT_LT(engine::math::Distance(enemies[i]->transform().position(), at[i]), 1e-4f);
  ui().OnResumeButton();
  EXPECT_FALSE(ads->customeBannerAd->activeSelf());
  RunFrames(5);
  EXPECT_GT(boat().distance, d);
}

TEST_F(BoatTest, TheBackKeyPausesResumesAndLeavesTheLoseScreenForHome) {
  // The key goes down for one frame and is then let go without another, so callers run a frame
  // afterwards before they check or press again.
  auto PressBack = [this] {
    engine::InputInjector::KeyDown(engine::Key::Escape);
    RunFrames(1);
    engine::InputInjector::KeyUp(engine::Key::Escape);
  };
  RunFrames(2);
  PressBack();
  RunFrames(1);
  EXPECT_TRUE(ui().isPause());
  EXPECT_TRUE(ui().pausePanel->activeInHierarchy());
  EXPECT_EQ(Time::timeScale, 0);
  PressBack();
  RunFrames(1);
  EXPECT_FALSE(ui().isPause());
  EXPECT_FALSE(ui().pausePanel->activeInHierarchy());
  EXPECT_EQ(Time::timeScale, 1);
  gm().PlayerDamage(gm().playerHp + 1);
  gm().PlayerDamage(1);  // the hit after the one that empties the bars ends the run
  RunFrames(1);
  ASSERT_TRUE(ui().loosePanel->activeInHierarchy());
  PressBack();
  // Leaving for the menu takes some frames, so the loop waits up to 30 and stops as soon as the
  // menu is the active scene.
  for (int i = 0; i < 30 && engine::SceneManager::GetActiveScene()->name() != "MainMenu"; ++i)
    RunFrames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
}

TEST_F(BoatTest, ARestartBeginsANewRunWithNothingCarriedOver) {
  // Rounds, hit points and kills are each moved off their starting values first, so that finding
  // the starting values again proves a reset. The restart comes from the pause screen, so the time
  // scale has to return to 1 as well.
  gm().ammoCount = 5;
  gm().PlayerDamage(150);
  gm().UpadteTotalEnemyKill();
  ui().OnPauseButton();
  ui().OnRestartButton();
  RunFrames(3);
  // The restart loads the scene anew, so the controller is checked to exist before its values are
  // read.
  ASSERT_TRUE(game::IslandGameManager::Instance);
  EXPECT_EQ(gm().ammoCount, 200);
  EXPECT_FLOAT_EQ(gm().playerHp, 200);
  EXPECT_EQ(gm().totalEnemyKill, 0);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "IslandMode");
}

}  // namespace
}  // namespace island_test
