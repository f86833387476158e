#pragma once
// The one sound-effect and music player of the whole game, shared by every mode and menu.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class AudioManager : public engine::Component {
 public:
  using Source = engine::Ref<engine::AudioSource>;
  using Clip = engine::Asset<engine::AudioClip>;

  // The first manager created; it survives scene changes.
  static inline engine::Ref<AudioManager> instance;

  Source bombAudio;              // explosions
  Source carBomb;                // an armed car destroyed
  Source supply;                 // an item obtained
  Source zombieBit;              // a zombie bites a hostage
  Source hitAudio;               // the player-hit clips
  std::vector<Source> gunAudio;  // one per gun, by weaponID
  Source vitory;                 // the win screen
  Source lose;                   // the lose screen
  Source button;                 // a button press
  Source buy;                    // a survival purchase
  Source gold;                   // the coin count changes
  std::vector<Clip> hit;         // player-hit clips, one drawn at random
  Clip enemyDie;                 // played one-shot on the dying enemy's own source
  Source musicPlayer;            // all music
  Clip menuMusic;
  Clip levelMusic;
  Clip bossMusic;
  Clip carLevelMusic;
  Clip forest;
  Clip islandMusic;

  // The first becomes instance and survives scene changes; a later one removes its object.
  void Awake() override;
  void OnDestroy() override;

  // The music player takes the clip and plays it from the start.
  void PlayMusic(const Clip& audioClip);
  // A random hit clip, one-shot on hitAudio, unless hitAudio is still playing.
  void PlayerHitSound();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
