/*
 * Adds frame time to a timer and hands its share of timerMax to a LineFill that redraws the ring.
 * When full, it rewinds and deactivates its own object.
 */
#include "game/enemies/EnemyReloadBar.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace game {

void EnemyReloadBar::Init(float _time) {
  timer = 0;
  timerMax = _time;
}

void EnemyReloadBar::Update() {
  timer += engine::Time::deltaTime;
  fill_.Apply(redCir.get(), timerMax > 0 ? timer / timerMax : 1.0f);
  if (timer >= timerMax) {
    timer = 0;
    gameObject()->SetActive(false);
  }
}

void EnemyReloadBar::Fields(engine::FieldVisitor& v) {
  v("timerMax", timerMax);
  v("timer", timer);
  v("redCir", redCir);
}

}  // namespace game
