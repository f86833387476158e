// Saving (serialise + store) and loading a full record: 30 levels, a suspended survival game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/boot/Boot.h"
#include "engine/content/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/save/DataKeeper.h"
#include "game/save/SaveLoadSystem.h"
#include "game/survival/DayAndNightCycle.h"
#include "game/survival/GameManagerSurvival.h"

namespace {

// Resets the engine, then fills the shared SaveLoadSystem instance with fixed values, so runs are
// comparable. The benchmarks choose the store before calling this where they need one, and call
// Engine::Reset when they are done with the record.
game::SaveLoadSystem* FullRecord() {
  engine::Log::SetConsole(false);
  engine::BootOptions o;
  o.assetsDir = IRONPOST_ASSETS_DIR;
  engine::Boot(o);
  engine::Engine::Reset();
  game::SaveLoadSystem::CreateInstance();
  auto* s = game::SaveLoadSystem::Instance();
  auto& g = *s->Data;
  g.GrowLevelData(30);
  // Only even levels are set, 15 of the 30, and their second argument cycles 0, 2, 1: level 4 gets
  // 4 % 3 = 1.
  for (int l = 0; l < 30; l += 2) g.SetLevelData(l, l % 3, true);
  g.SetCoin(123456);
  g.SetIsLoadData(true);
  g.SetTotalZombieKill(1234);
  g.SetTotalZombieSpawn(1300);
  g.SetHealth(7.25f);
  g.SetDayTime(0.6180339f);
  g.SetPlayTime(3601.75f);
  g.SetHostageSpawnIndex({3, 1, 0, 2});
  g.SetDifficultySpeedValue(1.35f);
  g.SetDifficultyHelecopterValue(0.85f);
  return s;
}

// Memory store, or the SQLite store in a temporary directory.
void UseStore(benchmark::State& state, std::filesystem::path& dir) {
  // dir stays empty for the memory store; the callers test that to know whether there is a
  // directory to delete.
  if (state.range(0) == 0) {
    engine::Settings::UseMemory();
    return;
  }
  // The process id in the name keeps two runs at the same time out of each other's directory.
  dir = std::filesystem::temp_directory_path() /
        ("ironpost-bench-save-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // SkipWithError only marks the state. The caller carries on, and its timed loop then runs zero
  // times.
  if (!engine::Settings::OpenFile(dir.string())) state.SkipWithError("no SQLite store");
}

void Label(benchmark::State& state) { state.SetLabel(state.range(0) ? "sqlite" : "memory"); }

void BM_SaveData(benchmark::State& state) {
  std::filesystem::path dir;
  UseStore(state, dir);
  auto* s = FullRecord();
  for (auto _ : state) s->SaveData();
  state.counters["bytes"] = static_cast<double>(engine::Settings::GetString("GameData").size());
  Label(state);
  engine::Engine::Reset();
  // The settings leave the directory before it is deleted, so the store is not in use while its
  // files go.
  engine::Settings::UseMemory();
  if (!dir.empty()) std::filesystem::remove_all(dir);
}

void BM_LoadData(benchmark::State& state) {
  std::filesystem::path dir;
  UseStore(state, dir);
  auto* s = FullRecord();
  // One save ahead of the loop gives LoadData a stored record to read.
  s->SaveData();
  for (auto _ : state) s->LoadData();
  // The coin count FullRecord set has to come through the loads unchanged, or the result is
  // reported as an error.
  if (s->Data->GetCoin() != 123456) state.SkipWithError("record did not load back");
  Label(state);
  engine::Engine::Reset();
  engine::Settings::UseMemory();
  if (!dir.empty()) std::filesystem::remove_all(dir);
}

// Times the conversion to text alone; nothing is written to a store, so there is no store
// argument.
void BM_Serialise(benchmark::State& state) {
  auto* s = FullRecord();
  for (auto _ : state) benchmark::DoNotOptimize(game::SerializeDataKeeper(s->Data->DataKeeper()));
  engine::Engine::Reset();
}

void BM_Parse(benchmark::State& state) {
  auto* s = FullRecord();
  std::string text = game::SerializeDataKeeper(s->Data->DataKeeper());
  // out and error are reused, so from the second pass on the parser writes into a record that is
  // already filled.
  game::DataKeeper out;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(game::ParseDataKeeper(text, out, error));
  engine::Engine::Reset();
}

// What a zombie's death costs the survival run: the run copied into the full record and the
// record stored.
void BM_SurvivalSaveAfterKill(benchmark::State& state) {
  std::filesystem::path dir;
  UseStore(state, dir);
  // Called for its effect on the shared instance; the returned pointer is not needed here.
  FullRecord();
  engine::Object* o = engine::Object::Create("GameManagerSurvival");
  auto* gm = o->AddComponent<game::GameManagerSurvival>();
  gm->dayAndNight = o->AddComponent<game::DayAndNightCycle>();
  gm->totalKill = 1234;
  gm->currentTime = 3601.75f;
  gm->totalZombieSpawn = 12;
  gm->hostageIndex = {3, 1, 0, 2};
  gm->currentHit = 7.25f;
  for (auto _ : state) {
    // The kills and the clock move on before each save, so no two passes save the same run: the
    // first has 1235 kills at about 3603.45 s.
    ++gm->totalKill;
    gm->currentTime += 1.7f;
    gm->SaveData();
  }
  Label(state);
  engine::Engine::Reset();
  engine::Settings::UseMemory();
  if (!dir.empty()) std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SurvivalSaveAfterKill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Serialise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);
