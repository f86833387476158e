/*
 * Holds the scene's sound sources behind a single Instance and readies their clips at the start.
 */
#include "game/survival/AudioManagerSurvival.h"

#include "engine/core/Object.h"
#include "game/services/AudioManager.h"

namespace game {

void AudioManagerSurvival::Fields(engine::FieldVisitor& v) {
  v("Shoot", Shoot);
  v("Reload", Reload);
  v("ZombieDeath", ZombieDeath);
  v("SlowMotion", SlowMotion);
  v("preload", preload);
}

// The first one stays; a later duplicate destroys its own object.
void AudioManagerSurvival::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
}

// A destroyed duplicate must not clear the pointer to the one in use.
void AudioManagerSurvival::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void AudioManagerSurvival::Start() {
  if (AudioManager* a = AudioManager::instance.get()) a->PlayMusic(a->forest);
  // Sounds are rendered from their recipes on first use: a hitch mid-fight otherwise.
  for (const auto& s : {Shoot, Reload, ZombieDeath, SlowMotion})
    if (s) s->clip.get();
  // Called only for its loading effect; the result is dropped.
  for (const auto& clip : preload) clip.get();
}

}  // namespace game
