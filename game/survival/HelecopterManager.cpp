/*
 * Brings the first-aid helicopter in on request, one run at a time. SpawnHelecopter starts the Run
 * coroutine, which shows the helicopter and crate, asks the survival controller for its camera
 * view, hovers and then crosses by tween. GetHelth takes the crate at any point while it is
 * visible. The rotor turns in a separate endless coroutine, independent of the runs.
 */
#include "game/survival/HelecopterManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/survival/GameManagerSurvival.h"
#include "game/survival/SurvivalUI.h"

namespace game {

namespace {
constexpr float kBeforeFlight = 2;  // game seconds the helicopter hovers before it crosses

template <class T>
T* Pick(const std::vector<engine::Ref<T>>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))].get();
}
}  // namespace

void HelecopterManager::Fields(engine::FieldVisitor& v) {
  v("helecopterRefrence", helecopterRefrence);
  v("firstAid", firstAid);
  v("blade", blade);
  v("helecopterSpawnPoint", helecopterSpawnPoint);
  v("helecopterTargetPoint", helecopterTargetPoint);
}

void HelecopterManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

void HelecopterManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void HelecopterManager::Start() { StartCoroutine(Rotor()); }

// 45 degrees every 0.1 s is 450 degrees, or one and a quarter turns, a second.
engine::Routine HelecopterManager::Rotor() {
  while (true) {
    co_await engine::WaitSeconds{kRotorStep};
    if (blade) blade->transform.Rotate({0, kRotorTurn, 0});
  }
}

void HelecopterManager::SpawnHelecopter() {
  if (!helecopterRefrence) return;
  // A run still under way starts again from a start place.
  if (run_.IsRunning()) StopCoroutine(run_);
  // The tween moves on its own, so stopping the routine is not enough. The routine goes first, or
  // the killed tween would end its wait and let it hide the helicopter.
  flight_.Kill();
  run_ = StartCoroutine(Run());
}

engine::Routine HelecopterManager::Run() {
  ++runs_;
  // Set from the hover on, not just for the crossing.
  flying_ = true;
  engine::Object* heli = helecopterRefrence.get();
  heli->SetActive(true);
  if (firstAid) firstAid->SetActive(true);
  engine::Transform* from = Pick(helecopterSpawnPoint);
  engine::Transform* to = Pick(helecopterTargetPoint);
  // With no start place the helicopter sets out from where it stands.
  if (from) heli->transform.SetPosition(from->position());
  if (SurvivalUI* ui = SurvivalUI::Instance.get(); ui && ui->HelthPackGuid)
    ui->HelthPackGuid->SetActive(true);
  if (GameManagerSurvival* gm = GameManagerSurvival::Instance.get())
    gm->CameraLook(&heli->transform);
  co_await engine::WaitSeconds{kBeforeFlight};
  if (!to) {
    engine::Log::Warning("HelecopterManager: no place to fly to");
    flying_ = false;
    heli->SetActive(false);
    co_return;
  }
  engine::Vec3 end = to->position();
  engine::Vec3 ahead = end - heli->transform.position();
  // Flattened so that a lower or higher end place does not tilt the nose; the length test skips a
  // heading too short to give a direction.
  ahead.y = 0;
  if (glm::length(ahead) > 1e-3f) heli->transform.SetForward(ahead);
  float seconds = engine::Random::Range(kMinFlight, kMaxFlight);
  engine::Ref<engine::Object> self = heli;
  flight_ = engine::Tweens::Move(heli->transform, end, seconds).SetEase(engine::Ease::Linear);
  co_await engine::WaitUntil{[t = flight_] { return !t.IsActive(); }};
  flying_ = false;
  // Held as a Ref across the flight, since the helicopter may be destroyed meanwhile.
  if (self) self->SetActive(false);
}

void HelecopterManager::GetHelth() {
  // Hiding the crate makes a second hit return here, so each crate counts once until the next run
  // shows it again.
  if (!firstAid || !firstAid->activeInHierarchy()) return;
  firstAid->SetActive(false);
  ++crates_;
  if (SurvivalUI* ui = SurvivalUI::Instance.get()) ui->GetHelthUI();
}

}  // namespace game
