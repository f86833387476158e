#pragma once
// The survival scene's own sound sources; it starts the survival music when the scene starts.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class AudioManagerSurvival : public engine::Component {
 public:
  static inline engine::Ref<AudioManagerSurvival> Instance;

  engine::Ref<engine::AudioSource> Shoot;
  engine::Ref<engine::AudioSource> Reload;
  engine::Ref<engine::AudioSource> ZombieDeath;
  engine::Ref<engine::AudioSource> SlowMotion;
  // Beyond the sources: clips the scene's templates play (the zombies' groans), made ready
  // when the scene starts rather than at their first use in play.
  std::vector<engine::Asset<engine::AudioClip>> preload;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;

  void ShootPlay() { Play(Shoot); }
  void ReloadPlay() { Play(Reload); }
  void ZombieDeathPlay() { Play(ZombieDeath); }
  void SlowMotionPlay() { Play(SlowMotion); }

  void Fields(engine::FieldVisitor& v) override;

 private:
  static void Play(const engine::Ref<engine::AudioSource>& s) {
    if (s) s->Play();
  }
};

}  // namespace game
