/*
 * Checks what the save record keeps, changes and drops. GameData wraps one DataKeeper: its setters
 * and getters work on that record, and DataKeeper() hands it out for field-by-field comparison.
 * The plain tests build a GameData in memory, while those that read the log or load the holder
 * resource run on the engine fixture. The last test swaps the resource root and must put it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/content/Settings.h"
#include "game/save/DataKeeper.h"
#include "game/save/GameData.h"
#include "game/save/SaveLoadSystem.h"
#include "tests/support/EngineFixture.h"

using game::DataKeeper;
using game::GameData;

namespace {

TEST(GameDataTest, ResetSaveDataHunterModeEndsOnlyTheSurvivalGame) {
  // The survival counters get values other than zero, so that a field the reset forgets shows up
  // below.
  GameData g;
  g.GrowLevelData(3);
  g.SetLevelData(1, 1, true);
  g.SetCoin(321);
  g.SetMusic(false);
  g.SetSoundEffect(false);
  g.SetFirstTimeHunterMode(false);
  g.SetShopTutorial(true);
  g.SetLevelCurrentWeponIndex(2);
  g.SetIsLoadData(true);
  g.SetTotalZombieKill(9);
  g.SetTotalZombieSpawn(12);
  g.SetHealth(3);
  g.SetDayTime(0.5f);
  g.SetPlayTime(80);
  // The getter returns a reference, so assigning to it writes into the record itself.
  std::vector<int>& hostages = g.GetHostageSpawnIndex();
  hostages = {2, 1};
  g.SetDifficultyHostageValue(1);
  g.SetDifficultyZomvbieValue(2);
  g.SetDifficultySpeedValue(3);
  g.SetDifficultyHelecopterValue(4);
  // A copy and not a reference, since the reset changes the record it is compared with.
  DataKeeper before = g.DataKeeper();

  g.ResetSaveDataHunterMode();
  const DataKeeper& d = g.DataKeeper();
  EXPECT_EQ(d.Coin, 321);
  EXPECT_EQ(d.levelData, before.levelData);
  EXPECT_FALSE(d.isMusicOn);
  EXPECT_FALSE(d.isSFXOn);
  EXPECT_FALSE(d.firstTimeHunterMode);
  EXPECT_TRUE(d.isShopTutorial);
  EXPECT_EQ(d.levelCurrentWeponIndex, 2);
  DataKeeper fresh;
  EXPECT_EQ(d.isLoadData, fresh.isLoadData);
  EXPECT_EQ(d.totalZombieKill, 0);
  EXPECT_EQ(d.totalZombieSpawn, 0);
  EXPECT_EQ(d.helth, 0);
  EXPECT_EQ(d.timeOfDay, 0);
  EXPECT_EQ(d.playTime, 0);
  EXPECT_TRUE(d.hostageSpawnIndex.empty());
  EXPECT_EQ(d.difficultyHostageValue, 0);
  EXPECT_EQ(d.difficultyZombieValue, 0);
  EXPECT_EQ(d.difficultySpeedValue, 0);
  EXPECT_EQ(d.difficultyHelecopterValue, 0);
}

TEST(GameDataTest, LevelListGrowsToThirtyAndNeverShrinks) {
  GameData g;
  g.GrowLevelData(30);
  EXPECT_EQ(g.GetLevelData().size(), 30u);
  for (const auto& l : g.GetLevelData()) EXPECT_EQ(l.levelStarts, std::vector<bool>(3, false));
  // 35 entries are more than the 30 asked for, so growing must leave the list alone.
  g.GetLevelData().resize(35);
  g.GrowLevelData(30);
  EXPECT_EQ(g.GetLevelData().size(), 35u);
  GameData older;
  older.GrowLevelData(5);
  // A star in the last of the five old entries shows that growing keeps what was earned.
  older.SetLevelData(4, 0, true);
  older.GrowLevelData(30);
  ASSERT_EQ(older.GetLevelData().size(), 30u);
  EXPECT_TRUE(older.GetLevelData()[4].levelStarts[0]);
}

TEST(GameDataTest, CoinsAddSignedAmountsWithoutWrapping) {
  GameData g;
  g.AddCoin(-80);
  // A new record starts with 50 coins, so taking 80 leaves -30: the balance may go below zero.
  EXPECT_EQ(g.GetCoin(), -30);
  // The balance stops at its cap, far from where an int would wrap.
  g.SetCoin(game::DataKeeper::kMaxCoin - 600);
  // From 600 below the cap only 600 of the 1000 coins fit, and the rest are dropped.
  g.AddCoin(1000);
  EXPECT_EQ(g.GetCoin(), game::DataKeeper::kMaxCoin);
  // The largest int on top of a full balance would overflow a plain int sum, so the cap must hold
  // before that can happen.
  g.AddCoin(2147483647);
  EXPECT_EQ(g.GetCoin(), game::DataKeeper::kMaxCoin);
}

class GameDataLogTest : public testing_support::EngineTest {};

TEST_F(GameDataLogTest, StarOutsideTheListIsIgnored) {
  GameData g;
  g.GrowLevelData(2);
  g.SetLevelData(2, 0, true);
  g.SetLevelData(0, 3, true);
  g.SetLevelData(-1, 0, true);
  // Level 2 of a list of two, star 3 of three and level -1 are each one step outside. Each is
  // logged once and writes nothing.
  EXPECT_EQ(log.Count("ignored"), 3);
  EXPECT_EQ(g.GetLevelData()[0].levelStarts, std::vector<bool>(3, false));
  g.SetLevelData(1, 2, true);
  EXPECT_TRUE(g.GetLevelData()[1].levelStarts[2]);
}

TEST(GameDataTest, CloneEqualsAndIsIndependent) {
  DataKeeper a;
  a.levelData.resize(2);
  a.hostageSpawnIndex = {4};
  DataKeeper b = a.Clone();
  EXPECT_EQ(a, b);
  // Changing the clone's list must leave the source with its one entry, so the lists are not
  // shared.
  b.hostageSpawnIndex.push_back(5);
  EXPECT_EQ(a.hostageSpawnIndex.size(), 1u);
}

TEST_F(GameDataLogTest, HolderResourceIsLoadedByName) {
  auto holder = GameData::Load();
  ASSERT_TRUE(holder);
  // The shipped holder carries plain defaults.
  EXPECT_EQ(holder->DataKeeper(), DataKeeper{});
}

TEST_F(GameDataLogTest, MissingHolderResourceFallsBackToMemory) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("ironpost-save-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::Resources::SetRoot(dir.string());
  // Without this a holder loaded earlier could still come from the cache, and the empty directory
  // would not be noticed.
  engine::Resources::ClearCache();
  engine::Settings::SetString("GameData", R"({"<Coin>k__BackingField":77})");
  game::SaveLoadSystem::CreateInstance();
  EXPECT_TRUE(log.Contains("holder resource 'GameData' not found"));
  // The 77 coins come from the saved text, so saved data is still read when the holder is made in
  // memory.
  EXPECT_EQ(game::SaveLoadSystem::Instance()->Data->GetCoin(), 77);
  // The root and the cache are shared, so both are put back for the tests that follow.
  engine::Resources::SetRoot(testing_support::AssetsDir());
  engine::Resources::ClearCache();
  fs::remove_all(dir);
}

}  // namespace
