/*
 * Keeps one sound and music player alive across scene loads and plays music and hit sounds through
 * its sources. A later copy destroys its own object on waking, so `instance` stays with the first.
 */
#include "game/services/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace game {

void AudioManager::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
  // A destroyed duplicate also gets here; without the comparison it would clear the reference to
  // the surviving manager.
  if (instance.get() == this) instance.reset();
}

void AudioManager::PlayMusic(const Clip& audioClip) {
  if (!musicPlayer) {
    engine::Log::Warning("AudioManager: no music player to play '" + audioClip.path() + "'");
    return;
  }
  musicPlayer->clip = audioClip;
  musicPlayer->Play();
}

void AudioManager::PlayerHitSound() {
  // A hit that lands while a clip still sounds is dropped, not queued. The empty test also
  // protects the index below.
  if (!hitAudio || hitAudio->isPlaying() || hit.empty()) return;
  const Clip& c = hit[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(hit.size())))];
  hitAudio->PlayOneShot(c);
}

void AudioManager::Fields(engine::FieldVisitor& v) {
  v("bombAudio", bombAudio);
  v("carBomb", carBomb);
  v("supply", supply);
  v("zombieBit", zombieBit);
  v("hitAudio", hitAudio);
  v("gunAudio", gunAudio);
  v("vitory", vitory);
  v("lose", lose);
  v("button", button);
  v("buy", buy);
  v("gold", gold);
  v("hit", hit);
  v("enemyDie", enemyDie);
  v("musicPlayer", musicPlayer);
  v("menuMusic", menuMusic);
  v("levelMusic", levelMusic);
  v("bossMusic", bossMusic);
  v("carLevelMusic", carLevelMusic);
  v("forest", forest);
  v("islandMusic", islandMusic);
}

}  // namespace game
