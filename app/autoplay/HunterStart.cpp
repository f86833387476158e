/*
 * Sets up the survival bot from the command options and turns its results into the report's
 * "survival" section. StartHunter checks the skill, builds and attaches the bot, then registers a
 * contributor that calls ToJson when the report is put together. ToJson combines the bot's record
 * with whatever the scene and the save store hold at that moment.
 */
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/autoplay/HunterBot.h"
#include "engine/content/Report.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/save/SaveLoadSystem.h"
#include "game/survival/zombieManager.h"

namespace app::autoplay {

namespace {

// Serves both the restored and the saved run, so the two sections share one layout and can be
// compared key by key. The "damage" figure comes from the field helth.
nlohmann::ordered_json RunJson(const game::DataKeeper& d) {
  nlohmann::ordered_json j;
  j["isLoadData"] = d.isLoadData;
  j["kills"] = d.totalZombieKill;
  j["spawns"] = d.totalZombieSpawn;
  j["damage"] = d.helth;
  j["time_of_day"] = d.timeOfDay;
  j["hostages"] = d.hostageSpawnIndex;
  j["play_time"] = d.playTime;
  j["difficulty"] = {{"hostage", d.difficultyHostageValue},
                     {"zombie", d.difficultyZombieValue},
                     {"speed", d.difficultySpeedValue},
                     {"helicopter", d.difficultyHelecopterValue}};
  return j;
}

// Takes the record once, so the figures copied from it belong to the same moment. Some keys appear
// only when they apply; a reader of the report has to allow for their absence.
nlohmann::ordered_json ToJson(const HunterBot& bot) {
  HunterRecord r = bot.Record();
  nlohmann::ordered_json out;
  out["mode"] = "hunter";
  out["skill"] = bot.config().skill.name;
  out["continue_asked"] = bot.config().continueRun;
  out["continue_offered"] = r.continueOffered;
  out["continued"] = r.continued;
  out["kills"] = r.kills;
  out["hostages"] = r.hostages;
  out["seconds"] = r.seconds;
  out["shots"] = r.shots;
  out["hits"] = r.hits;
  out["slow_motion_kills"] = r.slowMotionKills;
  out["crates_taken"] = r.cratesTaken;
  out["difficulty"] = {{"hostage", r.difficultyHostage},
                       {"zombie", r.difficultyZombie},
                       {"speed", r.difficultySpeed},
                       {"helicopter", r.difficultyHelecopter}};
  out["game_over"] = r.gameOver;
  out["revived"] = r.revived;
  if (r.revived) out["revived_at_frame"] = r.revivedAtFrame;
  out["leaderboard_opened"] = r.leaderboardOpened;
  out["finished"] = bot.done();
  out["frames"] = r.frames;
  out["wall_ms_per_frame"] = r.wallMsPerFrame;
  out["realtime_factor"] = bot.RealtimeFactor();
  // The 55 in the key is plain text: it has to change together with HunterRecord::kMilestone.
  if (r.reachedMilestone)
    out["at_55_kills"] = {{"seconds", r.secondsAtMilestone},
                          {"hostages", r.hostagesAtMilestone},
                          {"realtime_factor", r.realtimeFactorAtMilestone}};
  if (!r.note.empty()) out["note"] = r.note;
  if (r.hasRestored)
    out["after_restore"] = {{"kills", r.restoredKills},
                            {"spawns", r.restoredSpawns},
                            {"zombies_alive", r.restoredZombiesAlive},
                            {"damage", r.restoredDamage},
                            {"time_of_day", r.restoredTimeOfDay},
                            {"hostages", r.restoredHostages},
                            {"play_time", r.restoredPlayTime},
                            {"difficulty",
                             {{"hostage", r.restoredDifficultyHostage},
                              {"zombie", r.restoredDifficultyZombie},
                              {"speed", r.restoredDifficultySpeed},
                              {"helicopter", r.restoredDifficultyHelecopter}}}};
  // Depends on the survival scene still being loaded; otherwise "restored" and "zombies_alive" are
  // left out. "restored" is also left out when the manager has no restored data.
  if (auto* gm = game::GameManagerSurvival::Instance.get()) {
    if (const game::DataKeeper* d = gm->restored()) out["restored"] = RunJson(*d);
    int alive = 0;
    // Adds 1 for each zombie not marked dead: five found with two dead give 3.
    for (auto* z : engine::Object::FindObjectsOfType<game::zombieManager>()) alive += !z->isDead;
    out["zombies_alive"] = alive;
  }
  // What the store holds for the next run.
  out["saved"] = RunJson(game::SaveLoadSystem::Instance()->Data->DataKeeper());
  return out;
}

}  // namespace

// Returns false for an unknown skill before a bot or a report section exists.
bool StartHunter(const Options& o) {
  HunterConfig config;
  if (!SkillNamed(o.skill, config.skill)) {
    engine::Log::Error("autoplay: unknown skill '" + o.skill + "' (known: default, novice)");
    return false;
  }
  // runCap and quitWhenDone are not set from the options, so the defaults hold: an hour of game
  // time, and quitting when done.
  config.continueRun = o.continueRun;
  config.watchAds = o.watchAds;
  // The variable only has to exist; its value is not looked at.
  config.trace = std::getenv("IRONPOST_AUTOPLAY_TRACE") != nullptr;
  // Lives to the end of the process: the report is written after the last frame.
  static std::unique_ptr<HunterBot> bot;
  bot = std::make_unique<HunterBot>(config);
  bot->Attach();
  // The static bot needs no capture, and it is read when the report is built, not now.
  engine::Report::AddContributor(
      [](nlohmann::ordered_json& report) { report["survival"] = ToJson(*bot); });
  engine::Log::Info("autoplay: survival, skill " + config.skill.name +
                    (config.continueRun ? ", continuing a saved run" : "") +
                    (config.watchAds ? ", watching videos" : ""));
  return true;
}

}  // namespace app::autoplay
