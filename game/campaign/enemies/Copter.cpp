/*
 * Flies the helicopter in, sends its soldiers down and flies it off, as a chain of routines.
 * ActiveCop starts Fly, which waits, approaches and hands over to Drop; Drop starts a separate
 * Slide for each soldier still there. Slide puts the soldier on the ground and into the level's
 * current wave. MoveObject does the movement for both the helicopter and the soldiers.
 */
#include "game/campaign/enemies/Copter.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/campaign/GameLevelData.h"
#include "game/campaign/GameManager.h"

namespace game {

void Copter::Start() {
  if (copStartPos) transform().SetPosition(copStartPos->position());
}

void Copter::Update() {
  if (swing)
    swing->SetLocalRotation(swing->localRotation() * engine::math::Euler(engine::Vec3(
                                                         0, engine::Time::deltaTime * 1000, 0)));
}

void Copter::ActiveCop() { StartCoroutine(Fly()); }

engine::Routine Copter::Fly() {
  co_await engine::WaitSeconds{delayGen};
  engine::Vec3 from = copStartPos ? copStartPos->position() : transform().position();
  engine::Vec3 to = copStopPos ? copStopPos->position() : from;
  transform().SetPosition(from);
  // Started, not awaited: the flight runs alongside, and the wait of the same length holds this
  // routine until it is about over.
  StartCoroutine(MoveObject(&transform(), from, to, kFlightTime));
  co_await engine::WaitSeconds{kFlightTime};
  if (rope) rope->StartGen();
  co_await Drop();
}

engine::Routine Copter::Drop() {
  if (rope) rope->StartGen();
  // The list may still grow while the soldiers go down; removed soldiers read as null.
  for (size_t i = 0; i < enemiesList.size(); ++i) {
    // With three soldiers the slides start 1, 2 and 3 s in; each lasts 2 s, so two can be on the
    // rope at once, and the helicopter leaves at about 6 s.
    co_await engine::WaitSeconds{kDropInterval};
    if (i < enemiesList.size() && enemiesList[i]) StartCoroutine(Slide(enemiesList[i]));
  }
  co_await engine::WaitSeconds{kLeaveDelay};
  if (rope) rope->Hide();
  engine::Vec3 from = transform().position();
  engine::Vec3 to = copLeavePos ? copLeavePos->position() : from;
  StartCoroutine(MoveObject(&transform(), from, to, kFlightTime));
  enemiesList.clear();
}

engine::Routine Copter::Slide(engine::Ref<EnemyBase> soldier) {
  if (!soldier) co_return;
  engine::Vec3 from = transform().position();
  co_await MoveObject(&soldier->transform(), from, engine::Vec3(from.x, 0, from.z), kSlideTime);
  // The soldier may have been removed during the slide, so it is tested again. One killed on the
  // way down is destroyed here and never joins the wave.
  if (!soldier) co_return;
  if (soldier->currentState == EnemyBase::ENEMY_STATE::Die) {
    engine::Object::Destroy(soldier->gameObject());
    co_return;
  }
  soldier->transform().SetParent(nullptr);
  GameManager* gm = GameManager::Instance.get();
  GameLevelData* level = gm ? gm->levelData.get() : nullptr;
  EnemyBase::Wave wave{level, level ? level->currentSegment : 0, level ? level->currentWave : 0};
  soldier->Activate(gm, wave);
  engine::Transform* point = level ? level->FindEnemyPoint() : nullptr;
  soldier->TargetToPatrol(point);
}

engine::Routine Copter::MoveObject(engine::Transform* t, engine::Vec3 startPos, engine::Vec3 endPos,
                                   float time) {
  // Held as a reference so that the loop ends if the target is destroyed between frames.
  engine::Ref<engine::Transform> target = t;
  float k = 0;
  while (target) {
    // A time of zero or less counts as the whole way, which avoids the division and jumps straight
    // to the end.
    k += time > 0 ? engine::Time::deltaTime / time : 1.0f;
    float c = std::clamp(k, 0.0f, 1.0f);
    target->SetPosition(startPos + (endPos - startPos) * c);
    if (k >= 1) break;
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}

void Copter::Fields(engine::FieldVisitor& v) {
  v("swing", swing);
  v("rope", rope);
  v("copStartPos", copStartPos);
  v("copStopPos", copStopPos);
  v("copLeavePos", copLeavePos);
  v("delayGen", delayGen);
  v("enemiesList", enemiesList);
}

}  // namespace game
