/*
 * Checks the sound service: hit sounds that do not pile up, music that restarts on request, a
 * single manager that outlives a scene change, and the choice of music by level type. Most tests
 * use a manager from MakeAudio with clips generated in memory, whose lengths and names make the
 * result measurable. The last test loads the shipped template instead and checks its real sounds.
 * Playback advances with the frames, so timing is checked by running frames and asking the source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/campaign/GameLevelData.h"
#include "game/services/AudioManager.h"
#include "tests/game/campaign/weapons/WeaponsFixture.h"

namespace weapons_test {
namespace {

using game::AudioManager;

class AudioManagerTest : public WeaponsTest {};

// A hit is dropped while hitAudio is still sounding. oneShotCount covers the sounds in progress
// and not a running total: it is 1 again after the second accepted hit, as the first one has ended
// by then.
TEST_F(AudioManagerTest, TwoQuickHitsPlayOneHitSound) {
  AudioManager* a = MakeAudio();
  a->PlayerHitSound();
  ASSERT_TRUE(a->hitAudio->isPlaying());
  EXPECT_EQ(a->hitAudio->oneShotCount(), 1);
  RunFrames(3);
  a->PlayerHitSound();  // still playing: nothing
  EXPECT_EQ(a->hitAudio->oneShotCount(), 1);
  RunSeconds(0.5f);  // the 0.5 s clip is over
  EXPECT_FALSE(a->hitAudio->isPlaying());
  a->PlayerHitSound();
  EXPECT_EQ(a->hitAudio->oneShotCount(), 1);
  EXPECT_TRUE(a->hitAudio->isPlaying());
}

TEST_F(AudioManagerTest, HitSoundsAreDrawnFromTheWholeList) {
  AudioManager* a = MakeAudio();
  // Clips of 0.1, 0.2 and 0.3 s: how long the source plays tells which one was drawn.
  a->hit.clear();
  // 4410 * i samples at 44100 per second last 0.1 * i seconds, which is 6, 12 or 18 frames at 60
  // frames a second.
  for (int i = 1; i <= 3; ++i)
    a->hit.emplace_back(engine::AudioClip::Create("hit", 4410 * i, 1, 44100));
  std::map<int, int> drawn;  // frames of sound -> plays
  for (int i = 0; i < 60; ++i) {
    a->PlayerHitSound();
    int frames = 0;
    // The limit of 100 frames keeps a source that never stops from hanging the test; it would
    // count as clip 17 and fail the range check below.
    while (a->hitAudio->isPlaying() && frames < 100) {
      RunFrames(1);
      ++frames;
    }
    // Rounds to the nearest multiple of 6 frames, so the key is the clip's number: 3 to 8 frames
    // give 1, 9 to 14 give 2, 15 to 20 give 3. A frame more or less at either end does not matter.
    ++drawn[(frames + 3) / 6];
  }
  ASSERT_EQ(drawn.size(), 3u);
  for (auto& [clip, plays] : drawn) {
    EXPECT_GE(clip, 1);
    EXPECT_LE(clip, 3);
    // An even draw gives about 20 of the 60 plays to each clip; the bound of 8 leaves room for
    // chance.
    EXPECT_GE(plays, 8) << "clip " << clip;
  }
}

TEST_F(AudioManagerTest, PlayMusicRestartsTheMusicPlayerWithTheClip) {
  AudioManager* a = MakeAudio();
  auto song = engine::AudioClip::Create("song", 44100 * 4, 1, 44100);
  auto other = engine::AudioClip::Create("other", 44100 * 4, 1, 44100);
  a->PlayMusic(AudioManager::Clip(song));
  RunSeconds(1);
  EXPECT_TRUE(a->musicPlayer->isPlaying());
  EXPECT_NEAR(a->musicPlayer->time(), 1, 0.05f);
  // The clip is the one already playing, so this shows that PlayMusic does not skip an unchanged
  // clip. No frame runs before the time is read, hence the tight tolerance.
  a->PlayMusic(AudioManager::Clip(song));  // from the beginning again
  EXPECT_NEAR(a->musicPlayer->time(), 0, 1e-6f);
  a->PlayMusic(AudioManager::Clip(other));
  EXPECT_EQ(a->musicPlayer->clip.get(), other.get());
  EXPECT_TRUE(a->musicPlayer->isPlaying());
}

// The first manager moves to the persistent scene, which is why loading another scene leaves it
// and its music alone. A second one gives way within a frame and must not take over the static
// instance.
TEST_F(AudioManagerTest, ALaterManagerIsRemovedAndTheMusicPlaysOnAcrossScenes) {
  AudioManager* first = MakeAudio();
  EXPECT_EQ(AudioManager::instance.get(), first);
  EXPECT_EQ(first->gameObject()->scene(), engine::Engine::PersistentScene());
  auto song = engine::AudioClip::Create("song", 44100 * 10, 1, 44100);
  first->PlayMusic(AudioManager::Clip(song));
  RunSeconds(1);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loading"));
  // Held by a Ref because the object is expected to be gone after the next frame, when a plain
  // pointer could not be tested.
  engine::Ref<engine::Object> second = engine::Object::Create("AudioManager");
  second->AddComponent<AudioManager>();
  RunFrames(1);
  EXPECT_FALSE(second);
  ASSERT_TRUE(AudioManager::instance);
  EXPECT_EQ(AudioManager::instance.get(), first);
  EXPECT_TRUE(first->musicPlayer->isPlaying());
  // One second had been played before the load; a restart would have put the time back near zero.
  EXPECT_GT(first->musicPlayer->time(), 0.9f);
}

struct MusicCase {
  game::GameLevelData::LevelType type;
  const char* clip;
  friend void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.clip; }
};

class LevelMusicTest : public AudioManagerTest, public testing::WithParamInterface<MusicCase> {};

// The three clips are named after the fields that hold them, so the name of the clip in the music
// player tells which field was chosen. The level is handed no manager and has to find it by
// itself.
TEST_P(LevelMusicTest, TheLevelStartsItsKindOfMusic) {
  AudioManager* a = MakeAudio();
  auto clip = [](const char* name) {
    auto c = engine::AudioClip::Create(name, 44100, 1, 44100);
    return AudioManager::Clip(c);
  };
  a->levelMusic = clip("levelMusic");
  a->bossMusic = clip("bossMusic");
  a->carLevelMusic = clip("carLevelMusic");
  auto* level = engine::Object::Create("Level")->AddComponent<game::GameLevelData>();
  level->currentLevelType = GetParam().type;
  level->SetMusicByLevel();
  ASSERT_NE(a->musicPlayer->clip.get(), nullptr);
  EXPECT_EQ(a->musicPlayer->clip->name, GetParam().clip);
  EXPECT_TRUE(a->musicPlayer->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LevelMusicTest,
    testing::Values(MusicCase{game::GameLevelData::LevelType::PLAYER_RUN, "levelMusic"},
                    MusicCase{game::GameLevelData::LevelType::PLAYER_BOSS, "bossMusic"},
                    MusicCase{game::GameLevelData::LevelType::PLAYER_CAR, "carLevelMusic"},
                    MusicCase{game::GameLevelData::LevelType::PLAYER_TRAIN, "carLevelMusic"}),
    [](const testing::TestParamInfo<MusicCase>& i) {
      // Two level types share carLevelMusic, so the clip's name alone would give two tests the
      // same name; the number of the type keeps them apart.
      return std::string(i.param.clip) + std::to_string(static_cast<int>(i.param.type));
    });

// The shipped sound service: every source and clip set, every recipe renders a sound.
TEST_F(AudioManagerTest, TheShippedManagerHasASoundForEverySource) {
  // The template is used as it stands, so an unset source, an unresolved path or a silent clip in
  // it fails here with the name of the source.
  engine::Object* o =
      engine::Instantiate(engine::LoadTemplate("prefabs/services/AudioManager").get());
  ASSERT_NE(o, nullptr);
  auto* a = o->GetComponent<AudioManager>();
  ASSERT_NE(a, nullptr);
  std::map<std::string, engine::AudioSource*> sources = {
      {"bombAudio", a->bombAudio}, {"carBomb", a->carBomb}, {"supply", a->supply},
      {"zombieBit", a->zombieBit}, {"vitory", a->vitory},   {"lose", a->lose},
      {"button", a->button},       {"buy", a->buy},         {"gold", a->gold}};
  ASSERT_GE(a->gunAudio.size(), 5u);  // rifle, sniper, machine gun, the jeep's, launcher
  for (size_t i = 0; i < a->gunAudio.size(); ++i)
    sources["gunAudio" + std::to_string(i)] = a->gunAudio[i];
  ASSERT_NE(a->hitAudio.get(), nullptr);
  ASSERT_NE(a->musicPlayer.get(), nullptr);
  EXPECT_TRUE(a->musicPlayer->loop);
  std::set<std::string> clipPaths;
  // A peak above 0.05 tells a rendered sound from silence, and the limit of 4 s keeps these to
  // short effects. playOnAwake must be off or the sound would start as the manager is created.
  for (auto& [name, s] : sources) {
    ASSERT_NE(s, nullptr) << name;
    ASSERT_NE(s->clip.get(), nullptr) << name << " " << s->clip.path();
    EXPECT_GT(s->clip->Peak(), 0.05f) << name;
    EXPECT_LT(s->clip->length(), 4.0f) << name;
    EXPECT_FALSE(s->playOnAwake) << name;
    clipPaths.insert(s->clip.path());
  }
  // A set drops repeated paths, so equal sizes mean that no two sources share a clip.
  EXPECT_EQ(clipPaths.size(), sources.size()) << "each source its own sound";
  ASSERT_EQ(a->hit.size(), 3u);
  for (auto& c : a->hit) {
    ASSERT_NE(c.get(), nullptr) << c.path();
    EXPECT_GT(c->Peak(), 0.05f) << c.path();
    clipPaths.insert(c.path());
  }
  ASSERT_NE(a->enemyDie.get(), nullptr);
  clipPaths.insert(a->enemyDie.path());
  for (auto* m : {&a->menuMusic, &a->levelMusic, &a->bossMusic, &a->carLevelMusic, &a->forest,
                  &a->islandMusic}) {
    ASSERT_NE(m->get(), nullptr) << m->path();
    EXPECT_GT((*m)->length(), 5.0f) << m->path();  // a loop, not a sting
    EXPECT_GT((*m)->Peak(), 0.05f) << m->path();
    clipPaths.insert(m->path());
  }
  // The hit sounds, the death sound and the six pieces of music must be new paths as well. With
  // five guns that is 9 + 5 + 3 + 1 + 6 = 24.
  EXPECT_EQ(clipPaths.size(), sources.size() + 3 + 1 + 6);
  // Leaving out the first letter matches both "Error" and "error".
  EXPECT_FALSE(log.Contains("rror"));
}

}  // namespace
}  // namespace weapons_test
