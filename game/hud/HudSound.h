#pragma once
// Plays one of the sound service's sources, if the service and the source are there.
#include "game/services/AudioManager.h"

namespace game {

inline void PlayHudSound(AudioManager::Source AudioManager::*source) {
  if (!AudioManager::instance) return;
  if (engine::AudioSource* s = (AudioManager::instance.get()->*source).get()) s->Play();
}

}  // namespace game
